// The message of a failure that the code under test raises.
#pragma once

#include <string>

#include "platform/Exception.h"

// The message of the Exception that action raises, or a marker when it raises none.
template <typename Action>
std::string FailureText(Action&& action) {
    try {
        action();
    } catch (const Exception& failure) {
        return failure.Message;
    }
    return "(no failure)";
}
