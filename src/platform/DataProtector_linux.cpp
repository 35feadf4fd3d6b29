#include "DataProtector.h"
#include "SodiumDataProtector.h"

std::unique_ptr<DataProtector> DataProtector::createForCurrentUser()
{
    return std::make_unique<SodiumDataProtector>(SodiumDataProtector::currentUserOptions());
}
