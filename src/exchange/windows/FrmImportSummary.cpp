/*
 * Builds the import summary dialog from an ImportPlan and keeps the exam file label in step with
 * the editable name. Each edit of the name runs updateFile, which derives the path through
 * examPath and marks a file that already exists. OK runs confirm, which checks the name and asks
 * before replacing. Only then does the dialog accept, after which the caller reads examName and
 * examPath.
 */
#include "exchange/windows/FrmImportSummary.h"

#include "documents/windows/HelpKey.h"
#include "exchange/ImportWriter.h"
#include "platform/FileNames.h"
#include "platform/Services.h"
#include "platform/windows/Controls.h"
#include "startup/basGlobals.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The exam list of the program leaves out exams with shorter names.
constexpr qsizetype kShortestName = 3;

// One line per remark, in the form "number. label: text". An empty list gets the single line none
// instead, so the list shows a line even when there are no remarks.
QListWidget *remarkList(QWidget *parent, const QString &name, const QString &accessible,
                        const QList<exchange::QuestionRemark> &remarks, const QString &none) {
    auto *list = platform::named(new QListWidget(parent), name);
    list->setAccessibleName(accessible);
    for (const exchange::QuestionRemark &remark : remarks)
        list->addItem(
            QStringLiteral("%1. %2: %3").arg(remark.number).arg(remark.label, remark.text));
    if (remarks.isEmpty())
        list->addItem(none);
    list->setWordWrap(true);
    return list;
}

} // namespace

FrmImportSummary::FrmImportSummary(const exchange::ImportPlan &plan, const QString &sourceFile,
                                   QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrmImportSummary"));
    setWindowTitle(QStringLiteral("Import Questions"));
    if (parent)
        setWindowIcon(parent->windowIcon());

    auto *layout = new QVBoxLayout(this);
    // With 8 of 10 questions usable this reads "... 8 of 10 can be imported.", with the path shown
    // using the platform's own separators.
    auto *source =
        platform::named(new QLabel(QStringLiteral("Questions from %1: %2 of %3 can be imported.")
                                       .arg(QDir::toNativeSeparators(sourceFile))
                                       .arg(plan.questions.size())
                                       .arg(plan.questionsInFile),
                                   this),
                        QStringLiteral("lblSource"));
    source->setWordWrap(true);
    layout->addWidget(source);

    auto *form = new QFormLayout;
    txtExamName =
        platform::named(new QLineEdit(plan.defaultExamName, this), QStringLiteral("txtExamName"));
    txtExamName->setAccessibleName(QStringLiteral("Exam name"));
    auto *nameLabel = new QLabel(QStringLiteral("Exam &name:"), this);
    nameLabel->setBuddy(txtExamName);
    form->addRow(nameLabel, txtExamName);
    lblFile = platform::named(new QLabel(this), QStringLiteral("lblFile"));
    lblFile->setAccessibleName(QStringLiteral("Exam file"));
    lblFile->setWordWrap(true);
    lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(new QLabel(QStringLiteral("Exam file:"), this), lblFile);
    QStringList counts;
    // typeCounts is a QMap, so the "name: count" lines come in ascending order of the type number.
    const QMap<int, int> types = plan.typeCounts();
    for (auto it = types.begin(); it != types.end(); ++it)
        counts
            << QStringLiteral("%1: %2").arg(exchange::questionTypeName(it.key())).arg(it.value());
    lblCounts = platform::named(new QLabel(counts.join(QLatin1Char('\n')), this),
                                QStringLiteral("lblCounts"));
    lblCounts->setAccessibleName(QStringLiteral("Questions per type"));
    form->addRow(new QLabel(QStringLiteral("Questions:"), this), lblCounts);
    layout->addLayout(form);

    // The ampersands in the labels set Alt shortcuts, and setBuddy makes each shortcut move focus
    // to the list or field that the label names.
    auto *skippedLabel = new QLabel(QStringLiteral("&Left out:"), this);
    layout->addWidget(skippedLabel);
    LBSkipped = remarkList(this, QStringLiteral("LBSkipped"), QStringLiteral("Questions left out"),
                           plan.skipped, QStringLiteral("None"));
    skippedLabel->setBuddy(LBSkipped);
    layout->addWidget(LBSkipped);
    auto *notesLabel = new QLabel(QStringLiteral("No&tes:"), this);
    layout->addWidget(notesLabel);
    LBNotes = remarkList(this, QStringLiteral("LBNotes"), QStringLiteral("Notes"), plan.notes,
                         QStringLiteral("None"));
    notesLabel->setBuddy(LBNotes);
    layout->addWidget(LBNotes);

    // The buttons sit in a plain row, as in the program's other dialogs: a button box would be
    // one more group, without a name, for a screen reader to pass through.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    CmdOK = platform::named(new QPushButton(QStringLiteral("&OK"), this), QStringLiteral("CmdOK"));
    CmdCancel = platform::named(new QPushButton(QStringLiteral("&Cancel"), this),
                                QStringLiteral("CmdCancel"));
    // As the default button, OK is what Enter presses in the name field, so Enter also goes
    // through confirm.
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, &FrmImportSummary::confirm);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdCancel);
    layout->addLayout(buttons);

    // Connecting first makes the label follow every edit. The direct call fills lblFile before any
    // edit is made.
    connect(txtExamName, &QLineEdit::textChanged, this, &FrmImportSummary::updateFile);
    updateFile();
    resize(560, 480);
    HelpKeyFilter::install(this);
}

QString FrmImportSummary::examName() const {
    return txtExamName->text().trimmed();
}

// The trimmed name goes through examFileStem, gets ".rec" and is joined to the program folder.
// resolvePath then settles which existing file this means. This runs on every keystroke and again
// at OK.
QString FrmImportSummary::examPath() const {
    const QString path = platform::joinPath(
        platform::programFolder(), exchange::examFileStem(examName()) + QStringLiteral(".rec"));
    return platform::resolvePath(path);
}

void FrmImportSummary::updateFile() {
    const QString path = examPath();
    QString text = QDir::toNativeSeparators(path);
    if (QFileInfo::exists(path))
        text += QStringLiteral(" (replaces the exam of that name)");
    lblFile->setText(text);
}

void FrmImportSummary::confirm() {
    // The trimmed name is what counts: "  ab " is two characters and is refused, and the dialog
    // stays open with focus on the name.
    if (examName().size() < kShortestName) {
        platform::msgBox(
            QStringLiteral("The exam name needs at least %1 characters.").arg(kShortestName),
            platform::MsgIcon::Exclamation, platform::MsgButtons::OK, basGlobals::AppTitle);
        txtExamName->setFocus();
        return;
    }
    // The file is checked again at the moment of OK rather than relying on the label. Any answer
    // other than Yes keeps the dialog open.
    const QString path = examPath();
    if (QFileInfo::exists(path)) {
        const platform::MsgAnswer answer = platform::msgBox(
            QStringLiteral("The exam file %1 already exists.").arg(QFileInfo(path).fileName()) +
                basGlobals::BlankLine + QStringLiteral("Do you want to replace it?"),
            platform::MsgIcon::Question, platform::MsgButtons::YesNo, basGlobals::AppTitle, 2);
        if (answer != platform::MsgAnswer::Yes) {
            txtExamName->setFocus();
            return;
        }
    }
    accept();
}
