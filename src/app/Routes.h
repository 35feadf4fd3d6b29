#pragma once

#include "catalogue/ContentItem.h"
#include "catalogue/PanelAccount.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QQuickWindow>

class AppContext;

// What opens which screen, with its view: each screen's intents (signed in, signed out, an item
// opened) lead here, which builds the next screen with its services from the composition root and
// puts it on the navigator's stack.
class Routes : public QObject
{
    Q_OBJECT
public:
    explicit Routes(AppContext &app, QObject *parent = nullptr);

    // The first screen: the intro, then the main shell when an account is saved, the sign-in
    // screen otherwise.
    void openFirstScreen();
    // Replaces every screen with the main shell, which starts loading the catalogue.
    void openShell();
    // Replaces every screen with a fresh sign-in screen.
    void openLogin();

    // The series page over the shell; ends when it has closed.
    QCoro::Task<> openSeriesDetails(ContentItem series, PanelAccount account, QString profileId);
    // Opens the player over the current screen on `items` at `index`, and resumes when it closes
    // (the position reached is recorded by then) with the index it showed last.
    QCoro::Task<int> openPlayer(ContentItem item, QString profileId, QList<ContentItem> items,
                                int index);
    // The player for an episode of the series page, which needs no index back.
    QCoro::Task<> openEpisode(ContentItem item, QString profileId, QList<ContentItem> items,
                              int index);

private:
    // The vendor's logo, shown on the sign-in screen and the shell; empty without a vendor.
    QString vendorLogoUrl() const;
    QCoro::Task<bool> hasSavedAccount();
    // Runs `start` on `screen` once the window has drawn it: libmpv needs the picture surface
    // before it opens anything.
    template<typename ScreenType>
    void startAfterFirstFrame(ScreenType *screen, void (ScreenType::*start)());

    AppContext &m_app;
};
