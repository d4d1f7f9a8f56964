#pragma once

#include <QString>

namespace platform {

// The icons and button sets a message box offers; the values follow the classic message-box
// constants so that codes stay readable in logs.
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgAnswer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    QString caption;
    int defaultButton = 1; // 1 = first button of the set
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the box modally and returns the button pressed.
    virtual MsgAnswer ask(const MessageRequest &request) = 0;
};

// The answers a button set can give, in button order.
QList<MsgAnswer> answersOf(MsgButtons buttons);

// The answer given when the box is dismissed without choosing (Esc or the close box).
MsgAnswer escapeAnswer(MsgButtons buttons);

} // namespace platform
