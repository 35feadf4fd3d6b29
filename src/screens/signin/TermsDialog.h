#pragma once

#include <QObject>
#include <QQmlEngine>
#include <qcoro/qcorotask.h>

class TermsFlag;

// The legal notice shown before the first sign-in, as a modal dialog over the login screen.
// Its owner opens it, required when the terms were never accepted, and hears accepted() once
// the acceptance is on disk. A required notice must be read to its end before it can be
// accepted, and cannot be closed otherwise. TermsDialogView.qml draws it.
class TermsDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the login screen")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY openChanged)
    Q_PROPERTY(bool required READ isRequired NOTIFY openChanged)
    Q_PROPERTY(bool reachedEnd READ reachedEnd NOTIFY reachedEndChanged)
    Q_PROPERTY(QString legalHeading READ legalHeading CONSTANT)
    Q_PROPERTY(QString legalText READ legalText CONSTANT)

public:
    // Where the view puts the keyboard focus.
    enum FocusTarget
    {
        TextArea,
        AcceptButton,
    };
    Q_ENUM(FocusTarget)

    // How close to the bottom (logical pixels) counts as read to the end.
    static constexpr qreal kEndTolerance = 30;

    explicit TermsDialog(TermsFlag &terms, QObject *parent = nullptr);

    static QString legalHeading();
    static QString legalText();

    bool isOpen() const { return m_open; }
    bool isRequired() const { return m_required; }
    bool reachedEnd() const { return m_reachedEnd; }

    // Shows the notice. `required`: it must be read and accepted before anything else; otherwise
    // it was asked for from the link and may be closed or accepted at once.
    Q_INVOKABLE void open(bool required);
    // Closes without storing anything; refused while the notice is required.
    Q_INVOKABLE void dismiss();

    // The text was scrolled to `offset` of at most `maximum`.
    Q_INVOKABLE void scrolled(qreal offset, qreal maximum);
    // The open dialog has drawn its first frame; `maximum` is how far the text can scroll.
    Q_INVOKABLE void firstFrameDrawn(qreal maximum);

    // The accept button was pressed (click, Enter or Select).
    Q_INVOKABLE void accept();
    // The same, ending when it has: true when the acceptance was stored and the dialog closed.
    // Ignored before the end was reached, while a write is under way, or when not open.
    QCoro::Task<bool> acceptTerms();

Q_SIGNALS:
    void openChanged();
    void reachedEndChanged();
    void focusRequested(TermsDialog::FocusTarget target);
    // The acceptance is on disk and the dialog has closed.
    void accepted();

private:
    void setReachedEnd();
    void setOpen(bool open);

    TermsFlag &m_terms;
    bool m_open = false;
    bool m_required = false;
    bool m_reachedEnd = false;
    bool m_accepting = false;
    quint64 m_opening = 0;
};
