// The component base.
#include "platform/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : OwnerComponent(owner) {
    if (OwnerComponent != nullptr) OwnerComponent->Components.push_back(this);
}

TComponent::~TComponent() {
    // Each owned component removes itself from Components while it is destroyed.
    while (!Components.empty()) delete Components.back();
    if (OwnerComponent != nullptr) {
        auto& siblings = OwnerComponent->Components;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}
