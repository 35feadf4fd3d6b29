/*
 * Shows one message at a time by restarting a single-shot timer on each show() and clearing the
 * showing flag when it times out or dismiss() is called.
 */
#include "screens/kit/Messages.h"

Messages::Messages(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &Messages::dismiss);
}

int Messages::durationFor(Variant variant)
{
    return variant == Announcement ? 6000 : 4000;
}

int Messages::remainingTime() const
{
    return m_showing ? m_timer->remainingTime() : -1;
}

void Messages::show(const QString &text, Messages::Variant variant)
{
    m_text = text;
    m_variant = variant;
    ++m_serial;
    // Starting a running timer restarts it, so a replacement gets its full time.
    m_timer->start(durationFor(variant));
    Q_EMIT messageChanged();
    setShowing(true);
}

void Messages::dismiss()
{
    m_timer->stop();
    setShowing(false);
}

void Messages::setShowing(bool showing)
{
    if (showing == m_showing)
        return;
    m_showing = showing;
    Q_EMIT showingChanged();
}
