#pragma once

#include <QString>

// What exporting and deleting all notes ask of the main window that runs them.
class NotesActionView {
public:
    virtual ~NotesActionView() = default;
    // The progress gauge repainted and shown in place of the mode panel, the status line set,
    // the busy pointer.
    virtual void beginAction(const QString &status) = 0;
    virtual void setProgress(int percent) = 0;
    // Lets pending window events run the given number of times.
    virtual void processEvents(int times) = 0;
    // The normal pointer, the status line cleared and the mode panel shown again.
    virtual void endAction() = 0;
};

// The gauge position after done of total rows: whole percent, at most 100.
int NotesProgressPercent(qint64 done, qint64 total);
