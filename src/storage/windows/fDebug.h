#pragma once

#include "storage/DebugLog.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

// The "Debug" window: logged lines, and whether they are copied to the log file.
class fDebug : public QWidget {
    Q_OBJECT

public:
    explicit fDebug(QWidget *anchor = nullptr);

    void appendText(const QString &text, bool refreshNow);
    bool logToFile() const;
    // The text box's content with CR LF line breaks, exactly as it is kept.
    const QString &text() const { return m_text; }
    // Closes the window as the program (not the user) does: "SHOWDEBUG" stays as it is.
    void closeByProgram();

    QCheckBox *chkLog = nullptr;
    QPlainTextEdit *txtDebug = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeUnder(QWidget *anchor);
    void onLogToggled(bool checked);

    QString m_text;
    bool m_closingByProgram = false;
};

// Routes LogDebug into the debug window, creating it at the first line.
class DebugWindowSink final : public DebugLogSink {
public:
    void appendLine(const QString &line, bool refreshNow) override;
    bool logToFile() const override;
    fDebug *window() const { return m_window; }
    // Closes the window without touching "SHOWDEBUG" (Ctrl+Shift+D, program end).
    void closeWindow();

    // The sink the program installs; lives for the whole run.
    static DebugWindowSink &instance();

private:
    QPointer<fDebug> m_window;
};
