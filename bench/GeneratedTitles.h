#pragma once

#include <QString>

// Spanish-like catalogue titles ("LAT| La noche del dragón (1987)", "AR: Fútbol 12 HD"), as the
// search and browsing benchmarks generate their catalogues: the same sequence for the same kind
// and seed, so every run searches the same titles.
class GeneratedTitles
{
public:
    enum Kind
    {
        Channel,
        Movie,
        Series,
    };

    GeneratedTitles(Kind kind, quint32 seed)
        : m_kind(kind)
        , m_state(seed)
    {}

    QString next();

private:
    Kind m_kind;
    quint32 m_state;
};
