/*
 * Plays an intro video once and then reports through finished() whether an account is saved. The
 * video's end, a playback error, the time limit and a skip all lead to moveOn(), which lets only
 * the first of them through. After close() nothing is reported any more, even if the account check
 * is still running.
 */
#include "screens/signin/IntroScreen.h"

#include "player/EngineFactory.h"

#include <QPointer>

IntroScreen::IntroScreen(QString introUrl, EngineFactory &engines, AccountCheck accountSaved,
                         QObject *parent)
    : IntroScreen(std::move(introUrl), engines, std::move(accountSaved), Timings{}, parent)
{}

IntroScreen::IntroScreen(QString introUrl, EngineFactory &engines, AccountCheck accountSaved,
                         Timings timings, QObject *parent)
    : Screen(parent)
    , m_introUrl(std::move(introUrl))
    , m_engine(m_introUrl.isEmpty() ? nullptr : engines.createOnDemandEngine())
    , m_accountSaved(std::move(accountSaved))
    , m_timings(timings)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { QCoro::Task<> leaving = moveOn(); });
    // With an empty address there is no engine, and start() moves on at once.
    if (!m_engine)
        return;
    connect(m_engine.get(), &PlaybackEngine::endReached, this,
            [this] { QCoro::Task<> leaving = moveOn(); });
    connect(m_engine.get(), &PlaybackEngine::errorOccurred, this, [this] {
        // The failure is announced once, however many errors the engine sends.
        if (!m_failed) {
            m_failed = true;
            Q_EMIT failedChanged();
        }
        QCoro::Task<> leaving = moveOn();
    });
}

IntroScreen::~IntroScreen()
{
    if (m_engine)
        m_engine->dispose();
}

void IntroScreen::start()
{
    if (m_started || m_closed)
        return;
    m_started = true;
    // The view attaches its picture now, before the video is opened.
    Q_EMIT startedChanged();
    if (!m_engine) {
        QCoro::Task<> leaving = moveOn();
        return;
    }
    QCoro::Task<> playing = play();
}

QCoro::Task<> IntroScreen::play()
{
    // The page may be deleted, closed or skipped while the video opens; the timer must not be
    // started then.
    QPointer<IntroScreen> self(this);
    QCoro::Task<> opening = m_engine->open(m_introUrl, 0);
    co_await std::move(opening);
    // The time limit counts from the moment the video was handed over, whatever came of it.
    if (self && !m_closed && !m_movedOn)
        m_timer.start(m_timings.timeLimit);
}

void IntroScreen::skip()
{
    // Once the page has moved on, the engine is left alone and moveOn() returns without effect.
    if (m_engine && !m_movedOn)
        m_engine->stop();
    QCoro::Task<> leaving = moveOn();
}

QCoro::Task<> IntroScreen::moveOn()
{
    // Whichever event comes first; every later one does nothing.
    if (m_movedOn || m_closed)
        co_return;
    // Set before the wait below, so an event that arrives during the account check cannot emit
    // finished() a second time.
    m_movedOn = true;
    m_timer.stop();
    QPointer<IntroScreen> self(this);
    QCoro::Task<bool> reading = m_accountSaved();
    const bool saved = co_await std::move(reading);
    if (self && !m_closed)
        Q_EMIT finished(saved);
}

void IntroScreen::close()
{
    m_closed = true;
    m_timer.stop();
    // The sound stops with the screen.
    if (m_engine)
        m_engine->stop();
}
