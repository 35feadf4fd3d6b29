#pragma once

#include "screens/shell/ShellPage.h"
#include "screens/shell/search/SearchResultModel.h"

#include <QCoroTask>
#include <memory>
#include <optional>

class PanelClient;
class SearchIndex;

// The shell's search page: one query that finds channels, movies and series by a part of their
// title across the whole catalogue, which it loads on its first visit. CatalogueSearchView.qml
// draws it.
class CatalogueSearch : public ShellPage
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The catalogue the search reads could not be loaded.
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    // What the page shows for the query.
    Q_PROPERTY(SearchResultModel *results READ results CONSTANT)

public:
    explicit CatalogueSearch(PanelClient &panel, QObject *parent = nullptr);

    void showCatalogue(const ShellCatalogue &catalogue) override;

    // The whole catalogue, once while it holds movies. A list that fails leaves the search
    // without a catalogue (failed) until it is asked again.
    QCoro::Task<> ensureCatalogue();
    Q_INVOKABLE void retry();
    // The field's text; the results follow at once.
    Q_INVOKABLE void setQuery(const QString &query);
    // A card of the results, opened among all of them.
    Q_INVOKABLE void open(int row);

    QString query() const { return m_query; }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    SearchResultModel *results() { return &m_results; }

Q_SIGNALS:
    void changed();

private:
    void updateResults();

    PanelClient &m_panel;
    std::optional<PanelAccount> m_account;
    QString m_query;
    bool m_loading = false;
    bool m_failed = false;
    bool m_holdsMovies = false;
    std::shared_ptr<const SearchIndex> m_index;
    SearchResultModel m_results;
};
