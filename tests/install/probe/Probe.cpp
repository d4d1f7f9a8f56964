// Loaded into the installed program (LD_PRELOAD) by the installation test: it plays a user
// who starts the program, looks at the exam list, opens the first exam and closes the main
// window again, and writes down what it saw, one line per thing, into the file named by
// TESMORA_PROBE_OUT. Any message box is written down and closed with its default button, so
// that nothing waits for a person.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

void report(const QString &line) {
    QFile out(qEnvironmentVariable("TESMORA_PROBE_OUT"));
    if (out.open(QIODevice::Append))
        out.write(line.toUtf8() + '\n');
}

void look() {
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isVisible())
            continue;
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            report(QStringLiteral("message: ") + box->text());
            if (QAbstractButton *button = box->defaultButton())
                button->click();
            else
                box->reject();
            return;
        }
        if (window->objectName() == QStringLiteral("FrmPickDb")) {
            auto *list = window->findChild<QListWidget *>(QStringLiteral("LBSubjects"));
            auto *ok = window->findChild<QPushButton *>(QStringLiteral("CmdOK"));
            if (!list || !ok || !ok->isEnabled())
                return;
            for (int i = 0; i < list->count(); ++i)
                report(QStringLiteral("exam: ") + list->item(i)->text());
            list->setCurrentRow(0);
            ok->click();
            return;
        }
        if (window->objectName() == QStringLiteral("fMain")) {
            report(QStringLiteral("main window: ") + window->windowTitle());
            if (auto *exit = window->findChild<QPushButton *>(QStringLiteral("Command4")))
                exit->click();
            return;
        }
    }
}

void start() {
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, &look);
    timer->start(100);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
