// The component base: construction with an optional owner, and destruction.
#pragma once

#include <vector>

// An owner destroys the components it owns when it is destroyed itself; a component
// destroyed first leaves its owner's list. Owned components must live on the heap.
class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return OwnerComponent; }
    int ComponentCount() const { return static_cast<int>(Components.size()); }

private:
    TComponent* OwnerComponent;
    std::vector<TComponent*> Components;
};
