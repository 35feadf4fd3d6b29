/*
 * Puts acceptance of the notice behind its reading. open() starts a round, scrolled() or
 * firstFrameDrawn() records that the end was seen, and acceptTerms() then stores the acceptance,
 * closes the dialog and reports it. The two halves meet in m_reachedEnd. Rounds are numbered by
 * m_opening, so that a slow write begun in one round cannot close a later one.
 */
#include "screens/signin/TermsDialog.h"

#include "platform/ProductInfo.h"
#include "state/TermsFlag.h"

#include <QPointer>

TermsDialog::TermsDialog(TermsFlag &terms, QObject *parent)
    : QObject(parent)
    , m_terms(terms)
{}

QString TermsDialog::legalHeading()
{
    return QStringLiteral("Aviso Legal y Política de Uso - ") + ProductInfo::name();
}

QString TermsDialog::legalText()
{
    // A single arg() call fills all three %1 places, since it replaces every occurrence of the
    // lowest-numbered marker.
    return QStringLiteral(
               "1. NATURALEZA DE LA APLICACIÓN\n"
               "%1 es únicamente un reproductor de contenido multimedia digital. La "
               "aplicación no incluye, aloja, distribuye ni vende contenido de ningún tipo: no se "
               "suministra con canales, películas ni series.\n"
               "\n"
               "2. RESPONSABILIDAD DEL USUARIO\n"
               "El contenido, las listas de reproducción y las credenciales de acceso los aporta "
               "exclusivamente el usuario. Quien suministre el contenido que se reproduce a través "
               "de "
               "la aplicación asume la plena responsabilidad sobre él.\n"
               "\n"
               "3. DERECHOS DE AUTOR (COPYRIGHT)\n"
               "La aplicación no respalda la transmisión de material protegido por derechos de "
               "autor "
               "sin el permiso expreso de quien sea titular de dichos derechos. Sus creadores se "
               "desvinculan de cualquier uso indebido de la herramienta que infrinja la ley.\n"
               "\n"
               "4. SERVICIOS DE TERCEROS\n"
               "%1 no está afiliado a ningún proveedor de IPTV, servicio de transmisión de "
               "contenido multimedia ni creador de contenido externo, y no se hace responsable de "
               "la "
               "estabilidad del servicio del proveedor del usuario ni de sus interrupciones.\n"
               "\n"
               "Al iniciar sesión y utilizar la aplicación, el usuario acepta estos términos en su "
               "totalidad y exime a los desarrolladores de %1 de cualquier responsabilidad "
               "legal.\n"
               "\n"
               ">> Usa la flecha ABAJO para leer y activar el botón Aceptar <<")
        .arg(ProductInfo::name());
}

void TermsDialog::open(bool required)
{
    // The new number makes a write still pending from an earlier round stale, and clearing
    // m_accepting lets this round be accepted without waiting for it.
    ++m_opening;
    m_required = required;
    m_accepting = false;
    const bool wasRead = m_reachedEnd;
    // A required notice starts unread even if it was read in an earlier round; one opened from the
    // link starts as read, so its button works at once.
    m_reachedEnd = !required;
    m_open = true;
    // Emitted even when the dialog was already open, because `required` shares this signal and may
    // have changed. That is why setOpen() is not used here.
    Q_EMIT openChanged();
    if (wasRead != m_reachedEnd)
        Q_EMIT reachedEndChanged();
}

void TermsDialog::dismiss()
{
    if (m_required)
        return;
    setOpen(false);
}

void TermsDialog::scrolled(qreal offset, qreal maximum)
{
    // With a maximum of 1000 and a tolerance of 30, an offset of 970 counts as the end and 969
    // does not.
    if (m_open && offset >= maximum - kEndTolerance)
        setReachedEnd();
}

void TermsDialog::firstFrameDrawn(qreal maximum)
{
    if (!m_open)
        return;
    // Focus goes to the text whenever it can scroll, also for a notice that may be accepted at
    // once.
    if (maximum > 0) {
        Q_EMIT focusRequested(TextArea);
        return;
    }
    // Nothing to scroll: it has all been seen.
    setReachedEnd();
    Q_EMIT focusRequested(AcceptButton);
}

void TermsDialog::accept()
{
    // The result is not needed here; the task runs on after its handle is gone.
    QCoro::Task<bool> accepting = acceptTerms();
}

QCoro::Task<bool> TermsDialog::acceptTerms()
{
    if (!m_open || !m_reachedEnd || m_accepting)
        co_return false;
    // Set before the wait, so a second press during the write returns false instead of storing
    // twice.
    m_accepting = true;
    const quint64 opening = m_opening;
    QPointer<TermsDialog> self(this);
    QCoro::Task<bool> storing = m_terms.setTermsAccepted();
    const bool stored = co_await std::move(storing);
    // Closed and opened again meanwhile: that opening has its own answer to wait for.
    if (!self || opening != m_opening)
        co_return false;
    // Placed after the round check: a stale write must not clear the flag while a newer round has
    // its own write under way.
    m_accepting = false;
    // A failed write keeps the dialog as it is: the user can try again.
    if (!stored || !m_open)
        co_return false;
    setOpen(false);
    Q_EMIT accepted();
    co_return true;
}

// Goes one way within a round: scrolling back up does not disable the button again. Only open()
// resets it.
void TermsDialog::setReachedEnd()
{
    if (m_reachedEnd)
        return;
    m_reachedEnd = true;
    Q_EMIT reachedEndChanged();
}

void TermsDialog::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    Q_EMIT openChanged();
}
