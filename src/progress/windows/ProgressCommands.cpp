/*
 * These are the entry points the main window uses to show an exam's progress, offer and resume a
 * session saved for later, record a finished attempt, and save a session. Each one opens its own
 * HistoryStore on the program folder through openHistory, which reports problems to the debug log
 * and the user. Stores and busy cursors are kept in inner blocks, so they go out of scope before a
 * dialog or message box appears. OfferSavedSession goes through find, read, check against the exam
 * as it is now, ask, and then resume or discard. The same exam key is used to read attempts and to
 * find and discard saves.
 */
#include "progress/windows/ProgressCommands.h"

#include "mainwindow/windows/fMain.h"
#include "platform/Services.h"
#include "platform/windows/BusyCursor.h"
#include "progress/HistoryStore.h"
#include "progress/SavedSession.h"
#include "progress/windows/FrmProgress.h"
#include "runner/ExamQuestionSource.h"
#include "runner/windows/FrmQMultSim.h"
#include "sessions/AdaptiveExam.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamSql.h"
#include "storage/ExamValues.h"

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

void tell(const QString &text, MsgIcon icon) {
    platform::msgBox(text, icon, MsgButtons::OK, basGlobals::AppTitle);
}

// Joins a lead and a reason with a colon and adds a final full stop only if there is none. For
// example, "X" and "disk full" give "X: disk full.", and a reason that already ends in "." is not
// given a second one.
QString sentence(const QString &lead, const QString &reason) {
    QString text = lead + QStringLiteral(": ") + reason;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

// Opens the history; a file set aside is told (once: the new file is sound), a failure is told
// with lead in front of its reason.
bool openHistory(HistoryStore &store, const QString &lead) {
    QString error;
    const bool opened = store.open(&error);
    // A set-aside notice is logged and shown even when opening succeeded, because the new file is
    // usable and the user still needs to know.
    if (!store.setAsideNotice().isEmpty()) {
        LogDebug(store.setAsideNotice());
        tell(store.setAsideNotice(), MsgIcon::Exclamation);
    }
    if (!opened) {
        LogDebug(sentence(lead, error));
        tell(sentence(lead, error), MsgIcon::Exclamation);
    }
    return opened;
}

QString currentExamKey() {
    return ExamFileKey(basGlobals::ExamInfo.ExamInfoDbPath);
}

// Opens a separate store for the discard. A failed open has already been reported by openHistory,
// so only a failed discardSession is reported here.
void discard(const QString &examFile) {
    HistoryStore store(platform::programFolder());
    QString error;
    if (openHistory(store, QStringLiteral("The saved exam could not be discarded")) &&
        !store.discardSession(examFile, &error))
        tell(sentence(QStringLiteral("The saved exam could not be discarded"), error),
             MsgIcon::Exclamation);
}

// The QIDs the exam has that an adaptive exam may ask.
bool adaptiveQuestions(OpenExam &exam, QSet<qint32> *qids, QString *error) {
    DbError dbError;
    ExamSnapshot rows = exam.database().openSnapshot(ExamSql::AdaptiveAllQuestions(), &dbError,
                                                     SnapshotAccess::ForwardOnly);
    if (!rows.isOpen()) {
        *error = dbError.text;
        return false;
    }
    // An error set while reading rows is checked after the loop, and it fails the whole read. The
    // caller then treats the check as a ReadError rather than using a partial set of QIDs.
    for (; !rows.eof(); rows.moveNext(&dbError))
        qids->insert(DbLong(rows.value(QStringLiteral("QID"))));
    if (dbError.isSet()) {
        *error = dbError.text;
        return false;
    }
    return true;
}

// Opens the question window on the saved session: the window loads as for a new exam of the
// same mode, then takes the saved records, clock and lists before it first shows a question.
bool resume(fMain *main, const SavedSession &saved, const SessionQuestions &records) {
    const bool adaptive = saved.mode == AttemptMode::AdaptiveExam;
    // The adaptive exam is rebuilt from the saved part and handed to the main window before the
    // question window loads.
    if (adaptive) {
        auto exam = std::make_shared<AdaptiveExam>();
        exam->Resume(saved.adaptive->settings, saved.adaptive->subcategories, saved.adaptive->asked,
                     saved.adaptive->questionNumber, saved.adaptive->score);
        main->SetAdaptiveExam(exam);
    }
    // The records come from the save; the window loads none of its own.
    basGlobals::QArray = {0};
    // FormLoad reads these globals. The tag picks the same mode a new exam would use, and the
    // one-element QArray is used because the records come from the save.
    basGlobals::WindowMessage =
        adaptive ? QStringLiteral("{SIM=ADAPTIVE}") : QStringLiteral("{SIM=TRUE}");
    auto *window = new FrmQMultSim(main);
    window->secretcheat = saved.secretCheat;
    window->skillsAssessment = saved.mode == AttemptMode::SkillsAssessment;
    // If loading fails, the window is deleted and the main window is closed. The false result
    // tells OfferSavedSession to keep the save.
    if (!window->FormLoad()) {
        delete window;
        main->close();
        return false;
    }
    // The saved records, clock and lists are applied before ShowPlaced, so the first question
    // shown is the one the user left at.
    window->ResumeSession(saved, records);
    window->ShowPlaced();
    main->hide();
    return true;
}

} // namespace

void ShowProgressWindow(fMain *main) {
    QList<Attempt> attempts;
    {
        HistoryStore store(platform::programFolder());
        if (!openHistory(store, QStringLiteral("The progress history could not be read")))
            return;
        QString error;
        // A busy cursor is shown only while the attempts are read. The block ends before the modal
        // window opens.
        platform::BusyCursor busy;
        if (!store.readAttempts(currentExamKey(), &attempts, &error)) {
            tell(sentence(QStringLiteral("The progress history could not be read"), error),
                 MsgIcon::Exclamation);
            return;
        }
    }
    FrmProgress window(main, basGlobals::ExamInfo.ExamInfoDbPath, basGlobals::ExamInfo.ExamInfoName,
                       attempts);
    window.exec();
}

// Returns false after Yes, after Cancel, after a No that is not confirmed, and when the exam
// cannot be checked. In every other case, including when there is no save or the history cannot be
// opened, it returns true.
bool OfferSavedSession(fMain *main) {
    // The automatic adaptive test runs exams one after another without a user to ask.
    if (!main || !main->exam() || main->automatedAdaptive())
        return true;
    const QString key = currentExamKey();
    std::optional<StoredSession> stored;
    {
        HistoryStore store(platform::programFolder());
        if (!openHistory(store, QStringLiteral("The progress history could not be read")))
            return true;
        QString error;
        if (!store.findSession(key, &stored, &error)) {
            tell(sentence(QStringLiteral("The progress history could not be read"), error),
                 MsgIcon::Exclamation);
            return true;
        }
    }
    if (!stored)
        return true;

    QString why;
    std::optional<SavedSession> saved = ReadSavedSession(stored->state, &why);
    // A save that cannot be read is discarded first and then reported, using its stored row for
    // the mode and time, so it is not offered again.
    if (!saved) {
        discard(key);
        tell(CannotResumeText(*stored,
                              QStringLiteral("it could not be read (") + why + QLatin1Char(')')),
             MsgIcon::Exclamation);
        return true;
    }
    SessionQuestions records;
    SessionFit fit = SessionFit::Fits;
    {
        platform::BusyCursor busy;
        ExamQuestionSource source(main->exam()->questions());
        fit = RestoreSessionQuestions(*saved, source, records, &why);
        // The adaptive part is checked only after every question has fitted. It needs the set of
        // QIDs the exam has now, and failing to read them counts as a ReadError.
        if (fit == SessionFit::Fits && saved->adaptive) {
            QSet<qint32> existing;
            if (!adaptiveQuestions(*main->exam(), &existing, &why))
                fit = SessionFit::ReadError;
            else
                fit = RestoreAdaptive(*saved->adaptive, basGlobals::ExamInfo.ExamInfoExtended,
                                      existing, &why);
        }
    }
    switch (fit) {
    case SessionFit::Fits:
        break;
    case SessionFit::ReadError:
        // The exam could not be read now: the save stays for another time.
        tell(sentence(QStringLiteral("The exam you left could not be checked"), why),
             MsgIcon::Exclamation);
        return false;
    // A session that no longer fits the exam is removed and the reason is shown.
    case SessionFit::DoesNotFit:
        discard(key);
        tell(CannotResumeText(*stored, why), MsgIcon::Exclamation);
        return true;
    }

    switch (platform::msgBox(ResumeQuestionText(*saved), MsgIcon::Question, MsgButtons::YesNoCancel,
                             basGlobals::AppTitle)) {
    case MsgAnswer::Yes:
        // The save is discarded only after the window has taken it. If resume fails, the save
        // stays in the history.
        if (resume(main, *saved, records))
            discard(key);
        return false;
    case MsgAnswer::No:
        // Saying No only leads to a second question. The save is discarded only after the user
        // confirms with Yes, and any other answer keeps it.
        if (platform::msgBox(DiscardQuestionText(*saved), MsgIcon::Question, MsgButtons::YesNo,
                             basGlobals::AppTitle, 2) != MsgAnswer::Yes)
            return false;
        discard(key);
        return true;
    default:
        return false;
    }
}

void RecordAttempt(Attempt attempt) {
    const QString lead = QStringLiteral("This result could not be added to the progress history");
    HistoryStore store(platform::programFolder());
    if (!openHistory(store, lead))
        return;
    QString error;
    // A failed add is logged and shown. The attempt is not kept anywhere else.
    if (!store.addAttempt(attempt, &error)) {
        LogDebug(sentence(lead, error));
        tell(sentence(lead, error), MsgIcon::Exclamation);
    }
}

bool KeepSessionForLater(const SavedSession &session) {
    const QString lead = QStringLiteral("The exam could not be saved for later");
    HistoryStore store(platform::programFolder());
    if (!openHistory(store, lead))
        return false;
    QString error;
    // On failure, the message adds that the exam goes on and false is returned. A save that did
    // not open also returns false, with openHistory's message.
    if (!store.putSession(StoredSessionOf(session), &error)) {
        LogDebug(sentence(lead, error));
        tell(sentence(lead, error) + QStringLiteral(" The exam goes on."), MsgIcon::Exclamation);
        return false;
    }
    return true;
}
