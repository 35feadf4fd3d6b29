#pragma once

#include <QAbstractListModel>
#include <QList>

// The shared part of the shell's list models: a list of immutable records, replaced whole. Each
// model names its roles and emits its own countChanged.
template<typename Record> class RecordListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_records.size()); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : count();
    }

protected:
    // True when the number of rows changed. An equal list changes nothing.
    bool replaceAll(QList<Record> records)
    {
        if (records == m_records)
            return false;
        const qsizetype before = m_records.size();
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
        return before != m_records.size();
    }

    // The record of a valid row of this model; null otherwise.
    const Record *recordAt(const QModelIndex &index) const
    {
        using Check = QAbstractItemModel::CheckIndexOption;
        if (!checkIndex(index, Check::IndexIsValid | Check::ParentIsInvalid))
            return nullptr;
        return &m_records.at(index.row());
    }

    QList<Record> m_records;
};
