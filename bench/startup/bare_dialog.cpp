// The yardstick of the start-up benchmark: the least a Qt Widgets program shows, a dialog with
// a list.
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QVBoxLayout>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    auto *list = new QListWidget(&dialog);
    list->addItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")});
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    dialog.show();
    return app.exec();
}
