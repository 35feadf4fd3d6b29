#pragma once

#include "screens/shell/CategoryListModel.h"
#include "screens/shell/ContentListModel.h"
#include "screens/shell/ShellPage.h"

#include <QCoroTask>
#include <QLatin1StringView>
#include <optional>

class Messages;
class PanelClient;
class ParentalControl;

// A page of the shell for one kind of content (live channels, movies or series): a row of
// category chips over the selected category's items. A chip clears the items at once and fetches
// them again; an answer for a chip that is no longer the selected one is dropped. A blocked chip
// is selected only with the parental PIN. CategoryBrowserView.qml draws it.
class CategoryBrowser : public ShellPage
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(CategoryListModel *categories READ categories CONSTANT)
    Q_PROPERTY(ContentListModel *items READ items CONSTANT)
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId NOTIFY selectionChanged)
    // Whether the items are the answer for the selected chip (so an empty grid means an empty
    // category, not a wait), and whether that answer was a failure rather than its items.
    Q_PROPERTY(bool answered READ answered NOTIFY selectionChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY selectionChanged)

public:
    struct Services
    {
        PanelClient &panel;
        ParentalControl &parental;
        Messages &messages;
    };

    // `kind` is one of ContentKind's.
    CategoryBrowser(QLatin1StringView kind, Services services, QObject *parent = nullptr);

    // The chips of the load; the movie and series browsers also show the first category's list
    // and mark its chip, so a chip's answer still on its way no longer owns the grid.
    void showCatalogue(const ShellCatalogue &catalogue) override;

    // The selected chip's items, when none are shown yet.
    void loadIfEmpty();

    Q_INVOKABLE void select(const QString &categoryId);
    QCoro::Task<> selectTask(QString categoryId);
    // The selected chip asked again, after its answer failed.
    Q_INVOKABLE void retry();
    // Whether choosing this chip must first ask for the parental PIN.
    Q_INVOKABLE bool needsPin(const QString &categoryId) const;
    // A PIN typed for a blocked chip: the chip is selected when it matches; otherwise the
    // message "PIN Incorrecto" and nothing changes.
    Q_INVOKABLE void selectWithPin(const QString &categoryId, const QString &pin);
    QCoro::Task<> selectWithPinTask(QString categoryId, QString pin);
    // A card of the grid.
    Q_INVOKABLE void open(int row);

    QLatin1StringView kind() const { return m_kind; }
    QString title() const;
    CategoryListModel *categories() { return &m_categories; }
    ContentListModel *items() { return &m_items; }
    QString selectedCategoryId() const { return m_selectedId; }
    bool answered() const { return m_answered; }
    bool failed() const { return m_failed; }

Q_SIGNALS:
    void selectionChanged();

private:
    QLatin1StringView m_kind;
    Services m_services;
    std::optional<PanelAccount> m_account;
    CategoryListModel m_categories;
    ContentListModel m_items;
    QString m_selectedId;
    // Which request is the latest: an older answer is dropped.
    int m_request = 0;
    bool m_answered;
    bool m_failed = false;
};
