#pragma once

#include "catalogue/PanelAccount.h"

#include <QString>

// What the mapping rules need from the caller: the account's address and credentials (inserted
// into stream URLs as they are) and the placeholder-image service for missing artwork.
struct MappingContext
{
    QString serverUrl;
    QString username;
    QString password;
    QString placeholderImageEndpoint;

    static MappingContext of(const PanelAccount &account, QString placeholderImageEndpoint = {})
    {
        return {account.serverUrl, account.username, account.password,
                std::move(placeholderImageEndpoint)};
    }
};
