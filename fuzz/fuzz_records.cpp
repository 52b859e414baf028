// Any JSON value through every record's reading rules, as reply lists deliver them:
// the rules never fail, so nothing may crash or report.
#include "gateway/ReplyInterpreter.h"
#include "model/Contract2.h"
#include "model/Inco1.h"
#include "model/NoticeGroup.h"
#include "model/OrderCustomer.h"
#include "model/OrderHistory.h"
#include "model/OrderItem.h"
#include "model/OrderType.h"
#include "model/Transport.h"
#include "model/Tvstz.h"
#include "model/UserPushHistory.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdint>

using namespace kova;

namespace {

void buildAll(const QJsonValue &value)
{
    const model::OrderItem base = model::OrderItem::fromJson(value);
    model::OrderItem::fromPriceJson(base, value);
    model::OrderCustomer::fromJson(value);
    model::OrderHistory::fromJson(value);
    model::Contract2::fromJson(value);
    model::Inco1::fromJson(value);
    model::NoticeGroup::fromJson(value);
    model::OrderType::fromJson(value);
    model::Transport::fromJson(value);
    model::Tvstz::fromJson(value);
    model::UserPushHistory::fromJson(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto json =
        gateway::parseJson(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!json)
        return 0;
    buildAll(*json);
    // Reply lists: the entries of an array, or of any member that holds one.
    const QJsonArray top = json->toArray();
    for (const QJsonValue &entry : top)
        buildAll(entry);
    const QJsonObject object = json->toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        buildAll(it.value());
        for (const QJsonValue &entry : it.value().toArray())
            buildAll(entry);
    }
    return 0;
}
