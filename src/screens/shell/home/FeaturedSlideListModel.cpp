/*
 * Hands the carousel's slides to QML views: setSlides swaps the whole list, and data answers one
 * role of one row under the names roleNames gives.
 */
#include "screens/shell/home/FeaturedSlideListModel.h"

void FeaturedSlideListModel::setSlides(QList<FeaturedSlide> slides)
{
    if (replaceAll(std::move(slides)))
        Q_EMIT countChanged();
}

QVariant FeaturedSlideListModel::data(const QModelIndex &index, int role) const
{
    const FeaturedSlide *slide = recordAt(index);
    // An index that recordAt finds no slide for gives an invalid QVariant, as an unknown role
    // does.
    if (!slide)
        return {};
    switch (role) {
    case SlideIdRole:
        return slide->id;
    // The default role gives the title too, so a plain view has text.
    case Qt::DisplayRole:
    case TitleRole:
        return slide->title;
    case ImageUrlRole:
        return slide->imageUrl;
    case IsSponsorRole:
        return slide->isSponsor;
    case ContentIdRole:
        return slide->contentId;
    case RatingRole:
        return slide->rating;
    default:
        return {};
    }
}

QHash<int, QByteArray> FeaturedSlideListModel::roleNames() const
{
    return {{SlideIdRole, "slideId"},     {TitleRole, "title"},         {ImageUrlRole, "imageUrl"},
            {IsSponsorRole, "isSponsor"}, {ContentIdRole, "contentId"}, {RatingRole, "rating"}};
}
