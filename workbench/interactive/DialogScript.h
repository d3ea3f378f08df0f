// Drives the real staircase dialog as a user would: types values into named controls, then presses OK or Apply and Close.
#pragma once

#include "workbench/commands/DialogScript.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace wb {

class DialogScript {
public:
    DialogScript(std::vector<ControlAssignment> assignments, FinalButton finalButton,
                 std::function<void(const std::string&)> report);
    ~DialogScript();

    // Watches the event loop: once the staircase dialog is visible it types the values and presses the button.
    // Message boxes that appear meanwhile are answered and their text reported.
    void Start();

    // Called with the staircase dialog once it is open, before any value is typed.
    void OnOpen(std::function<void(QWidget* helko)> look) { onOpen_ = std::move(look); }

    bool done() const { return done_; }
    // The first error (unknown control, refused value, dialog that would not close); empty when all went well.
    const std::string& error() const { return error_; }

    // Types one value into a control of a loaded form; throws std::runtime_error naming the control when refused.
    static void Type(QWidget* form, const std::string& control, const std::string& value);
    static QWidget* FindForm(const std::string& name);

private:
    void Tick();
    void AnswerMessageBoxes();
    void Run(QWidget* form);

    std::vector<ControlAssignment> assignments_;
    FinalButton finalButton_;
    std::function<void(const std::string&)> report_;
    std::function<void(QWidget*)> onOpen_;
    bool started_ = false;
    bool done_ = false;
    std::string error_;
    struct Timer;
    std::unique_ptr<Timer> timer_;
};

} // namespace wb
