#pragma once

#include "context/SelectDataViewController.h"
#include "platform/Navigator.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace kova::order {

// The pick list a screen presents over itself, and the record under the user's finger:
// that record is kept when the row is tapped, since the rows may change before the
// list has gone and the pick is reported.
template <typename Record> class ListPick
{
public:
    using Reload = context::SelectDataViewController::Reload;

    // Presents the list over `owner` (its delegate) unless something else is on top.
    // `rowAt` gives the record a row shows at the moment it is tapped; `picked` gets it
    // once the list has gone, and only while `owner` is there.
    template <typename Owner>
    void present(Owner *owner, platform::Navigator &navigator, const QString &title,
                 const QString &searchPlaceholder, Reload reload,
                 std::function<std::optional<Record>(int row)> rowAt,
                 std::function<void(const Record &)> picked)
    {
        if (navigator.top() != owner)
            return; // one pick at a time
        auto list = std::make_unique<context::SelectDataViewController>(navigator, title,
                                                                        searchPlaceholder);
        list->setDelegate(owner);
        list->setShowReload(reload);
        m_tapped.reset();
        QObject::connect(list.get(), &context::SelectDataViewController::rowTapped, owner,
                         [this, rowAt = std::move(rowAt)](int row) { m_tapped = rowAt(row); });
        QPointer<Owner> guard(owner);
        list->setSuccess([this, guard, picked = std::move(picked)](int) {
            if (!guard || !m_tapped)
                return;
            const Record record = *std::exchange(m_tapped, std::nullopt);
            picked(record);
        });
        m_list = list.get();
        navigator.present(std::move(list), platform::Navigator::Presentation::Modal);
    }

    // The list on show, if any; the navigator owns it.
    context::SelectDataViewController *list() const { return m_list; }
    // Asks the owner for the rows again, when the list is on show.
    void reloadData()
    {
        if (m_list)
            m_list->reloadData();
    }
    // New data arrived: the list, when on show, starts again without a search.
    void reset()
    {
        if (m_list)
            m_list->reset();
    }

private:
    QPointer<context::SelectDataViewController> m_list;
    std::optional<Record> m_tapped;
};

} // namespace kova::order
