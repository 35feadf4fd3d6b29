#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QTimer>

// The transient messages at the bottom of the window. Screens and services call show(); a
// MessageBar draws what is current. One message at a time: a new one replaces the one on
// screen and starts its own time. Owned by whoever hosts the bar (the composition root in the
// program) and handed to the code that needs it.
class Messages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY messageChanged)
    Q_PROPERTY(Variant variant READ variant NOTIFY messageChanged)
    Q_PROPERTY(bool showing READ isShowing NOTIFY showingChanged)
    Q_PROPERTY(int serial READ serial NOTIFY messageChanged)
    Q_PROPERTY(int duration READ duration NOTIFY messageChanged)

public:
    enum Variant
    {
        Notice,       // the usual grey bar, 4 seconds
        Failure,      // on red, 4 seconds: a sign-in that failed
        Announcement, // the vendor's announcement: strong red, 6 seconds
    };
    Q_ENUM(Variant)

    explicit Messages(QObject *parent = nullptr);

    static int durationFor(Variant variant);

    QString text() const { return m_text; }
    Variant variant() const { return m_variant; }
    bool isShowing() const { return m_showing; }
    // Counts the messages shown, so a repeated text still reads as a new message.
    int serial() const { return m_serial; }
    // How long the current message stays, in milliseconds.
    int duration() const { return durationFor(m_variant); }
    // Milliseconds left for the message on screen; -1 when none is shown.
    int remainingTime() const;

    Q_INVOKABLE void show(const QString &text, Messages::Variant variant = Notice);
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void messageChanged();
    void showingChanged();

private:
    void setShowing(bool showing);

    QString m_text;
    Variant m_variant = Notice;
    bool m_showing = false;
    int m_serial = 0;
    QTimer *m_timer;
};
