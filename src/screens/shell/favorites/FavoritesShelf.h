#pragma once

#include "screens/shell/ContentListModel.h"
#include "screens/shell/ShellPage.h"

#include <QCoroTask>

class FavoritesService;

// The shell's favorites page: every item marked with the heart, shared by all profiles, read
// from the store on every visit; the previous answer stays on screen meanwhile.
// FavoritesShelfView.qml draws it.
class FavoritesShelf : public ShellPage
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    // The latest answer of the store, and whether one came.
    Q_PROPERTY(ContentListModel *items READ items CONSTANT)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    enum State
    {
        Loading, // no answer yet
        Loaded,
        Unreadable, // the store could not be read
    };
    Q_ENUM(State)

    explicit FavoritesShelf(FavoritesService &favorites, QObject *parent = nullptr);

    // Reads the favorites again.
    Q_INVOKABLE void reload();
    QCoro::Task<> load();
    // A card of the grid.
    Q_INVOKABLE void open(int row);

    ContentListModel *items() { return &m_items; }
    State state() const { return m_state; }

Q_SIGNALS:
    void stateChanged();

private:
    FavoritesService &m_favorites;
    ContentListModel m_items;
    State m_state = Loading;
};
