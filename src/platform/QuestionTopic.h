#pragma once

#include <QString>
#include <functional>

namespace platform {

// The topic through which an outside program sets the question window's DDE text box (topic
// "Question"). The real service listens on a local socket that only the same user can reach
// (platform/windows/LocalQuestionTopic.h); a test double hands texts in directly.
class QuestionTopic {
public:
    using Receiver = std::function<void(const QString &text)>;

    virtual ~QuestionTopic() = default;
    // Starts serving topic; every text an outside program sends reaches receiver on the user
    // interface thread. False with *error when the topic cannot be served; serving again
    // replaces the earlier topic.
    virtual bool serve(const QString &topic, Receiver receiver, QString *error = nullptr) = 0;
    // Stops serving; no text arrives afterwards.
    virtual void stop() = 0;
};

inline const QString kQuestionTopicName = QStringLiteral("Question");

} // namespace platform
