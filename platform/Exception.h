// The one failure type of the program: it carries the text that the error report prints.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "platform/ConsoleMessage.h"

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)), Text(Message) {}
    explicit Exception(ConsoleMessage text) : Message(text.Bytes()), Text(std::move(text)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;  // bytes in the console's character set, names as given; may end in CR LF
    ConsoleMessage Text;  // the same text with its names kept apart, as the report writes it
};
