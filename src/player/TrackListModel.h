#pragma once

#include "TrackInfo.h"

#include <QAbstractListModel>
#include <QtQmlIntegration>

// The rows of the player's track menu for one kind (audio or subtitles): a fixed first row
// ("Audio Automático (Default)" / "Subtítulos Desactivados"), then one row per entry of the
// engine's list, the two pseudo-entries included. Refilled whenever the engine reports new
// lists while the menu is open, row by row so the focused row stays where it is; the kind
// changes only when the menu is opened again.
class TrackListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool audio READ audio NOTIFY kindChanged)
    Q_PROPERTY(QString title READ title NOTIFY kindChanged)
    // Rows after the fixed one; none means the engine reported no list at all.
    Q_PROPERTY(int trackCount READ trackCount NOTIFY trackCountChanged)

public:
    enum Role
    {
        TextRole = Qt::UserRole + 1,
        IconRole,
        SelectedRole,
        FixedRole
    };

    using QAbstractListModel::QAbstractListModel;

    // Shows `tracks` of the given kind, marking the one whose id is `selectedId`.
    void show(bool audio, const QList<TrackInfo> &tracks, const QString &selectedId);
    // The entry a row stands for: row 0 is "auto" for audio and "no" for subtitles; nothing
    // (an empty id) past the end.
    TrackInfo trackAt(int row) const;

    bool audio() const { return m_audio; }
    QString title() const;
    int trackCount() const { return int(m_tracks.size()); }

    // A row's text: the title, else the language in capitals, else "Pista " and the id.
    static QString rowText(const TrackInfo &track);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void kindChanged();
    void trackCountChanged();

private:
    bool m_audio = true;
    QList<TrackInfo> m_tracks;
    QString m_selectedId;
};
