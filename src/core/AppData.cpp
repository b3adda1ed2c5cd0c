#include "AppData.h"

#include "RecordJson.h"

namespace tavix {

QByteArray AppData::toJson() const
{
    return Json::encode(*this);
}

AppData AppData::fromJson(const QByteArray &json)
{
    return Json::decode<AppData>(json);
}

} // namespace tavix
