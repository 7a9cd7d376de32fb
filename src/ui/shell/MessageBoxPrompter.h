#pragma once

#include "shell/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace vora {

// Answers the engine's questions with a message box in Portuguese.
class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr)
        : parent_(parent) {}

    // The window the boxes are centred on (the main window once it exists).
    void setParentWidget(QWidget* parent) { parent_ = parent; }

    Answer ask(const Prompt& prompt) override;

private:
    QPointer<QWidget> parent_;
};

} // namespace vora
