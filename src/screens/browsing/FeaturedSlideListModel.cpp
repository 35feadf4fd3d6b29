/*
 * Serves the carousel's slides to QML, one role per field. setSlides() is the one place that
 * changes the list: it drops an equal list, and otherwise resets the model, which makes views
 * rebuild their delegates.
 */
#include "FeaturedSlideListModel.h"

FeaturedSlideListModel::FeaturedSlideListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void FeaturedSlideListModel::setSlides(QList<FeaturedSlide> slides)
{
    if (slides == m_slides)
        return;
    // Read before the move, so the count signal goes out only for a real change: replacing five
    // slides with five others resets the model without it.
    const int oldCount = count();
    beginResetModel();
    m_slides = std::move(slides);
    endResetModel();
    if (oldCount != count())
        Q_EMIT countChanged();
}

int FeaturedSlideListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant FeaturedSlideListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FeaturedSlide &slide = m_slides.at(index.row());
    switch (role) {
    case SlideIdRole:
        return slide.id;
    // Views that ask for the standard display role get the title.
    case Qt::DisplayRole:
    case TitleRole:
        return slide.title;
    case ImageUrlRole:
        return slide.imageUrl;
    case IsSponsorRole:
        return slide.isSponsor;
    case ContentIdRole:
        return slide.contentId;
    case RatingRole:
        return slide.rating;
    default:
        return {};
    }
}

QHash<int, QByteArray> FeaturedSlideListModel::roleNames() const
{
    // These names are what QML delegates bind to, so renaming one breaks its bindings.
    return {{SlideIdRole, "slideId"},     {TitleRole, "title"},         {ImageUrlRole, "imageUrl"},
            {IsSponsorRole, "isSponsor"}, {ContentIdRole, "contentId"}, {RatingRole, "rating"}};
}
