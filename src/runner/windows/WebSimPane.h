#pragma once

#include "presentation/WebSimulation.h"

#include <QObject>
#include <QPointer>

class QWidget;
namespace platform {
class EmbeddedBrowser;
}

// The embedded browser of the question window (wbMain) placed over the content area, with the
// page-cookie layer and the load of web simulation pages.
class WebSimPane final : public QObject, public WebSimBrowser {
    Q_OBJECT

public:
    // A pane over area (the frame of the content area) covering the viewport's place; null
    // when the browser plugin is missing (*error says why).
    static WebSimPane *create(QWidget *area, const QWidget *viewport, QString *error);
    ~WebSimPane() override;

    QWidget *widget() const;
    WebSimLoader &loader() { return m_loader; }

    // WebSimBrowser.
    QString locationUrl() const override;
    void runScript(const QString &script,
                   std::function<void(bool ok, const QString &result)> done) override;
    void navigate(const QUrl &address, int flags) override;
    void processEvents() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WebSimPane(QWidget *area, const QWidget *viewport, platform::EmbeddedBrowser *browser);
    void place();

    QPointer<QWidget> m_widget;
    platform::EmbeddedBrowser *m_browser; // owned by its widget
    const QWidget *m_viewport;
    WebSimLoader m_loader{*this};
};
