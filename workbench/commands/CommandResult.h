// What a command tells its caller: how it ended, and the messages it had for the person on the way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wb::commands {

enum class Outcome {
    Done,     // everything asked for was done
    Failed,   // the command ran but did not do (all of) it: nothing generated, a staircase not regenerated
    Refused,  // bad input or a document that cannot be used: nothing was changed
    Partial,  // an export that left elements out; the file was still written
};

struct Message {
    enum class Kind {
        Output,  // the host's message output (the component's own texts), passed on as it stands
        Dialog,  // the text of a message box that was answered
        Error,   // the command's own refusal or failure, one line
        Note,    // a remark that does not change the outcome
    };
    Kind kind = Kind::Note;
    std::string text;
};

// Where messages and progress go while the command runs; both may be empty.
struct Feedback {
    std::function<void(const Message&)> message;
    // Work item `done` of `total` is about to start (done counts from 0); `what` names it.
    std::function<void(std::size_t done, std::size_t total, const std::string& what)> progress;

    void Say(Message::Kind kind, const std::string& text) const {
        if (message) message(Message{kind, text});
    }
};

struct Result {
    Outcome outcome = Outcome::Done;
    std::vector<Message> messages;  // the same messages Feedback saw, in order

    bool ok() const { return outcome == Outcome::Done; }
};

} // namespace wb::commands
