/*
 * Makes up catalogue titles by drawing words from fixed lists and joining them in a few shapes per
 * kind. GeneratedTitles::next() wraps the object's state in a short-lived Words and hands it to
 * the title function of its kind; each draw moves that state on, so the next call continues the
 * sequence. Adding, dropping or reordering a draw or a list entry therefore changes the titles a
 * seed gives. The lists are built during static initialisation, so next() must not be called from
 * another file's static initialiser.
 */
#include "GeneratedTitles.h"

#include <QStringList>

namespace {

// A fixed sequence of choices.
class Words
{
public:
    // Holds a reference, not a copy: the draws must reach the caller's state, which has to outlive
    // this object.
    explicit Words(quint32 &state)
        : m_state(state)
    {}

    quint32 next(quint32 bound)
    {
        // Unsigned arithmetic wraps at 2^32, which serves as the generator's modulus. The lowest
        // bits of such a sequence repeat quickly (the very lowest just alternates, as both
        // constants are odd), so 8 of them are shifted out before the remainder is taken. The
        // bound must not be 0.
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % bound;
    }

    // The list must not be empty, or the bound would be 0, and it must outlive the returned
    // reference.
    const QString &pick(const QStringList &from) { return from.at(next(quint32(from.size()))); }

private:
    quint32 &m_state;
};

const QStringList kArticles = {
    QStringLiteral("El"),  QStringLiteral("La"), QStringLiteral("Los"),
    QStringLiteral("Las"), QStringLiteral("Un"), QStringLiteral("Una"),
};
const QStringList kNouns = {
    QStringLiteral("casa"),      QStringLiteral("noche"),    QStringLiteral("amor"),
    QStringLiteral("guerra"),    QStringLiteral("sombra"),   QStringLiteral("camino"),
    QStringLiteral("río"),       QStringLiteral("ciudad"),   QStringLiteral("corazón"),
    QStringLiteral("montaña"),   QStringLiteral("secreto"),  QStringLiteral("destino"),
    QStringLiteral("fuego"),     QStringLiteral("mar"),      QStringLiteral("tierra"),
    QStringLiteral("sueño"),     QStringLiteral("hermano"),  QStringLiteral("hermana"),
    QStringLiteral("ladrón"),    QStringLiteral("misión"),   QStringLiteral("leyenda"),
    QStringLiteral("jardín"),    QStringLiteral("isla"),     QStringLiteral("estrella"),
    QStringLiteral("campeón"),   QStringLiteral("gol"),      QStringLiteral("golpe"),
    QStringLiteral("aventura"),  QStringLiteral("viaje"),    QStringLiteral("pasión"),
    QStringLiteral("silencio"),  QStringLiteral("verdad"),   QStringLiteral("mentira"),
    QStringLiteral("venganza"),  QStringLiteral("familia"),  QStringLiteral("pueblo"),
    QStringLiteral("rey"),       QStringLiteral("reina"),    QStringLiteral("ángel"),
    QStringLiteral("diablo"),    QStringLiteral("lobo"),     QStringLiteral("águila"),
    QStringLiteral("tigre"),     QStringLiteral("dragón"),   QStringLiteral("niño"),
    QStringLiteral("niña"),      QStringLiteral("señor"),    QStringLiteral("capitán"),
    QStringLiteral("detective"), QStringLiteral("médico"),   QStringLiteral("abogado"),
    QStringLiteral("tormenta"),  QStringLiteral("frontera"), QStringLiteral("bosque"),
};
const QStringList kAdjectives = {
    QStringLiteral("perdido"),   QStringLiteral("oscuro"),  QStringLiteral("último"),
    QStringLiteral("primera"),   QStringLiteral("salvaje"), QStringLiteral("eterno"),
    QStringLiteral("rojo"),      QStringLiteral("negro"),   QStringLiteral("blanco"),
    QStringLiteral("dorado"),    QStringLiteral("secreta"), QStringLiteral("prohibido"),
    QStringLiteral("increíble"), QStringLiteral("pequeño"), QStringLiteral("gran"),
    QStringLiteral("nuevo"),     QStringLiteral("mágico"),  QStringLiteral("peligroso"),
    QStringLiteral("lejano"),    QStringLiteral("feliz"),   QStringLiteral("fantástica"),
};
const QStringList kLinks = {
    QStringLiteral("de"),   QStringLiteral("del"), QStringLiteral("en el"),
    QStringLiteral("bajo"), QStringLiteral("sin"), QStringLiteral("contra"),
    QStringLiteral("para"), QStringLiteral("y"),   QStringLiteral("entre"),
};
// The repeated empty entries are weights: 3 draws in 6 give no prefix. The others bring their own
// trailing space.
const QStringList kPrefixes = {
    QString(),
    QString(),
    QString(),
    QStringLiteral("ES| "),
    QStringLiteral("LAT| "),
    QStringLiteral("4K| "),
};
const QStringList kChannelNames = {
    QStringLiteral("Deportes"), QStringLiteral("Noticias"),     QStringLiteral("Cine"),
    QStringLiteral("Fútbol"),   QStringLiteral("Gol"),          QStringLiteral("Música"),
    QStringLiteral("Infantil"), QStringLiteral("Documentales"), QStringLiteral("Novelas"),
    QStringLiteral("Canal"),    QStringLiteral("Cocina"),       QStringLiteral("Viajes"),
    QStringLiteral("Clásicos"), QStringLiteral("Acción"),       QStringLiteral("Comedia"),
    QStringLiteral("Toros"),    QStringLiteral("Motor"),        QStringLiteral("Historia"),
};
// Each suffix brings its leading space, so the empty one leaves no blank at the end of the name.
const QStringList kQualities = {
    QString(),
    QStringLiteral(" HD"),
    QStringLiteral(" FHD"),
    QStringLiteral(" SD"),
    QStringLiteral(" 4K"),
};

QString capitalised(QString text)
{
    // The parameter is a copy, so writing to it detaches it and leaves the shared word list
    // unchanged: "ángel" stays there while "Ángel" is returned.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

QString movieTitle(Words &w)
{
    QString title = w.pick(kPrefixes);
    switch (w.next(4)) {
    case 0:
        title += w.pick(kArticles) + u' ' + w.pick(kNouns) + u' ' + w.pick(kAdjectives);
        break;
    case 1:
        // The list holds articles capitalised, so the second one is lowered: "La noche contra el
        // lobo".
        title += w.pick(kArticles) + u' ' + w.pick(kNouns) + u' ' + w.pick(kLinks) + u' ' +
                 w.pick(kArticles).toLower() + u' ' + w.pick(kNouns);
        break;
    case 2:
        // 2 plus a draw of 0 to 3 gives 2 to 5, as in "Tigre 4".
        title += capitalised(w.pick(kNouns)) + u' ' + QString::number(2 + w.next(4));
        break;
    default:
        title += capitalised(w.pick(kNouns)) + u' ' + w.pick(kLinks) + u' ' + w.pick(kNouns);
        break;
    }
    // About half the titles get a year, from 1950 to 1950 + 74 = 2024.
    if (w.next(2) == 0)
        title += QStringLiteral(" (%1)").arg(1950 + w.next(75));
    return title;
}

QString seriesTitle(Words &w)
{
    QString title = w.pick(kPrefixes);
    if (w.next(2) == 0)
        title += w.pick(kArticles) + u' ' + w.pick(kNouns) + u' ' + w.pick(kAdjectives);
    else
        title += capitalised(w.pick(kNouns)) + u' ' + w.pick(kLinks) + u' ' + w.pick(kNouns);
    // One title in three or so gets a season mark, T1 to T9.
    if (w.next(3) == 0)
        title += QStringLiteral(" T%1").arg(1 + w.next(9));
    return title;
}

QString channelTitle(Words &w)
{
    static const QStringList countries = {QStringLiteral("ES"), QStringLiteral("MX"),
                                          QStringLiteral("AR"), QStringLiteral("CO")};
    return w.pick(countries) + QStringLiteral(": ") + w.pick(kChannelNames) + u' ' +
           (w.next(2) == 0 ? capitalised(w.pick(kNouns)) : QString::number(1 + w.next(30))) +
           w.pick(kQualities);
}

} // namespace

QString GeneratedTitles::next()
{
    // Words is rebuilt on each call, yet the sequence goes on because m_state lives in this
    // object.
    Words words(m_state);
    switch (m_kind) {
    case Channel:
        return channelTitle(words);
    case Movie:
        return movieTitle(words);
    case Series:
        return seriesTitle(words);
    }
    return {};
}
