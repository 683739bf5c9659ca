// The one failure type of the program: it carries the exact bytes that the error report prints.
#pragma once

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;  // bytes in the console's character set, printed unchanged; may end in CR LF
};
