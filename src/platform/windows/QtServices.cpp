/*
 * Implements the platform's screen services on Qt widgets: a message box, open and save file
 * dialogs, a font dialog and a desktop shell. Each dialog is parented to the active window, runs
 * modally through exec() and turns the request's enums, filters and 1-based indexes into Qt's
 * forms. Cancelling a dialog gives an empty optional. The shell opens targets through
 * QDesktopServices and starts programs detached, reporting the outcome as plain numbers.
 * installGuiServices registers one instance of each service, together with a LocalQuestionTopic.
 */
#include "platform/windows/QtServices.h"

#include "platform/FileNames.h"
#include "platform/windows/LocalQuestionTopic.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

namespace platform {

namespace {

// Any value not handled by the switch falls back to an OK button.
QMessageBox::StandardButton qtButton(MsgAnswer answer) {
    switch (answer) {
    case MsgAnswer::OK:
        return QMessageBox::Ok;
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgAnswer::Abort:
        return QMessageBox::Abort;
    case MsgAnswer::Retry:
        return QMessageBox::Retry;
    case MsgAnswer::Ignore:
        return QMessageBox::Ignore;
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// MsgIcon::None, and any value not handled by the switch, gives a box without an icon.
QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// What a screen reader calls the icon of a message box.
QString iconName(MsgIcon icon) {
    // The names match the texts of the Qt icons chosen by qtIcon, so Exclamation is read out as
    // "Warning".
    switch (icon) {
    case MsgIcon::Critical:
        return QStringLiteral("Error");
    case MsgIcon::Question:
        return QStringLiteral("Question");
    case MsgIcon::Exclamation:
        return QStringLiteral("Warning");
    case MsgIcon::Information:
        return QStringLiteral("Information");
    case MsgIcon::None:
        break;
    }
    return QString();
}

} // namespace

MsgAnswer QtMessageBox::ask(const MessageRequest &request) {
    QMessageBox box(qtIcon(request.icon), request.caption, QString(), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Message texts break lines with CR LF; plain text keeps them as written.
    box.setTextFormat(Qt::PlainText);
    // CR LF is replaced before any lone CR; the other order would turn every CR LF into two line
    // breaks.
    QString text = request.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
    // The label is looked up by Qt's own object name; when it is not found, the accessible name is
    // simply not set.
    if (auto *icon = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label")))
        icon->setAccessibleName(iconName(request.icon));
    const QList<MsgAnswer> answers = answersOf(request.buttons);
    QList<QAbstractButton *> buttons;
    // Buttons are added in the order of answers, so an index into buttons is also an index into
    // answers.
    for (MsgAnswer answer : answers)
        buttons << box.addButton(qtButton(answer));
    // defaultButton counts from 1; 0 or a number past the last button selects the first button.
    box.setDefaultButton(
        qobject_cast<QPushButton *>(buttons.value(request.defaultButton - 1, buttons.first())));
    // The escape button is set only when the escape answer is one of the offered buttons.
    if (answers.contains(escapeAnswer(request.buttons)))
        box.setEscapeButton(buttons.at(answers.indexOf(escapeAnswer(request.buttons))));
    box.exec();
    // When the box closes without one of these buttons being clicked, indexOf gives -1 and the
    // escape answer is returned.
    const qsizetype index = buttons.indexOf(box.clickedButton());
    return index < 0 ? escapeAnswer(request.buttons) : answers.at(index);
}

// Pairs of description and patterns become "description (patterns)", joined by ";;". For example,
// "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All (*.*)". A trailing part without a
// partner is dropped, and an empty input gives an empty string.
QString qtFileFilter(const QString &classicFilter) {
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts.at(i) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> QtFileDialog::getOpenFileName(const FileOpenRequest &request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialDir);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString filter = qtFileFilter(request.filter);
    if (!filter.isEmpty()) {
        const QStringList filters = filter.split(QStringLiteral(";;"));
        dialog.setNameFilters(filters);
        // filterIndex counts from 1; an index out of range selects the first filter.
        dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.first()));
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtFileDialog::getSaveFileName(const FileSaveRequest &request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialDir);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt adds this suffix only when the typed name has none.
    dialog.setDefaultSuffix(request.defaultSuffix);
    const QString filter = qtFileFilter(request.filter);
    if (!filter.isEmpty())
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<FontChoice> QtFontDialog::chooseFont(const FontChoice &initial,
                                                   const QString &title) {
    QFont font(initial.name);
    // A size of 0 or less falls back to 8.25 points.
    font.setPointSizeF(initial.size > 0 ? initial.size : 8.25);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow(), title);
    if (!ok)
        return std::nullopt;
    return FontChoice{chosen.family(), chosen.pointSizeF(), chosen.bold(), chosen.italic()};
}

int DesktopShell::openTarget(const QString &target, const QString &workingDir) {
    // A relative target is resolved against workingDir, and input that could be either a file or
    // an address is taken as a file.
    QUrl url = QUrl::fromUserInput(target, workingDir, QUrl::AssumeLocalFile);
    if (url.isLocalFile()) {
        const QFileInfo info(url.toLocalFile());
        // A missing file gives 2 when its folder exists and 3 when the folder is missing too.
        if (!info.exists())
            return QFileInfo::exists(info.absolutePath()) ? 2 : 3;
    }
    if (!url.isValid())
        return 2;
    // Any address that reaches this point is valid; 42 means it was opened and 31 means the
    // desktop refused it.
    return QDesktopServices::openUrl(url) ? 42 : 31;
}

qint64 DesktopShell::startProgram(const QString &commandLine, QString *error,
                                  const QString &workingDir) {
    // splitCommand honours quotes, so a quoted program path containing spaces stays one part.
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty()) {
        if (error)
            *error = QStringLiteral("Invalid procedure call or argument");
        return 0;
    }
    QString program = parts.takeFirst();
    // A program named by its path is found without regard to letter case; a bare name is
    // looked up along the search path.
    if (program.contains(QLatin1Char('/')))
        program = resolvePath(program);
    qint64 pid = 0;
    if (!QProcess::startDetached(program, parts, resolvePath(workingDir), &pid)) {
        if (error)
            *error = QStringLiteral("File not found");
        return 0;
    }
    // A started program whose id is unknown still returns 1, so only a failure returns 0.
    return pid > 0 ? pid : 1;
}

// Each install call takes ownership of its service object.
void installGuiServices() {
    installMessageBox(std::make_unique<QtMessageBox>());
    installFileDialog(std::make_unique<QtFileDialog>());
    installFontDialog(std::make_unique<QtFontDialog>());
    installShell(std::make_unique<DesktopShell>());
    installQuestionTopic(std::make_unique<LocalQuestionTopic>());
}

} // namespace platform
