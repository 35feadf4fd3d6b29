#pragma once

#include "player/PlaybackEngine.h"
#include "screens/kit/Screen.h"

#include <QCoroTask>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

class EngineFactory;

// The first screen of every run: the vendor's short intro video, which the user may skip. It
// moves on exactly once, on whichever comes first of the video's end, an error, "Saltar" or the
// time limit, and then says whether an account is saved (the navigator opens the sign-in screen
// or the main shell). IntroScreenView.qml draws it.
class IntroScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the navigator")
    Q_PROPERTY(PlaybackEngine *engine READ engine CONSTANT)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)

public:
    // True when a readable account is saved.
    using AccountCheck = std::function<QCoro::Task<bool>()>;

    struct Timings
    {
        // How long the intro may run once opened.
        std::chrono::milliseconds timeLimit{8000};
    };

    // An empty `introUrl` (no vendor service) means no intro: start() moves on at once.
    IntroScreen(QString introUrl, EngineFactory &engines, AccountCheck accountSaved,
                QObject *parent = nullptr);
    IntroScreen(QString introUrl, EngineFactory &engines, AccountCheck accountSaved,
                Timings timings, QObject *parent = nullptr);
    ~IntroScreen() override;

    PlaybackEngine *engine() const { return m_engine.get(); }
    bool failed() const { return m_failed; }
    // The view draws the video only from here on: the first frame goes out without waiting for
    // libmpv's renderer, which is made on the frame after.
    bool started() const { return m_started; }

    // Opens the video; called once the view has been drawn (libmpv needs its picture surface).
    Q_INVOKABLE void start();
    // "Saltar".
    Q_INVOKABLE void skip();

    // The back action does not leave the intro.
    bool handleBack() override { return true; }
    void close() override;

Q_SIGNALS:
    void failedChanged();
    void startedChanged();
    // The intro is over; the next screen depends on whether an account is saved.
    void finished(bool accountSaved);

private:
    QCoro::Task<> play();
    QCoro::Task<> moveOn();

    QString m_introUrl;
    std::unique_ptr<PlaybackEngine> m_engine;
    AccountCheck m_accountSaved;
    Timings m_timings;
    QTimer m_timer;
    bool m_started = false;
    bool m_failed = false;
    bool m_movedOn = false;
    bool m_closed = false;
};
