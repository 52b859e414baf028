/*
 * Refuses an order submission for holdSeconds after an exchange that ended without success, or
 * after holdSince reports an earlier send whose answer was never read; a successful finish disarms
 * it.
 */
#include "SubmissionGuard.h"

#include "platform/Clock.h"
#include "platform/Localized.h"

#include <algorithm>

namespace kova::gateway {

bool SubmissionGuard::admit()
{
    if (!m_armed)
        return true;
    // If a failed exchange finished at 100 s, admit at 160 s is refused (60 <= 60), and admit at
    // 160.5 s is allowed and disarms the guard.
    if (m_clock.secondsSinceEpoch() - m_time <= holdSeconds)
        return false;
    m_armed = false;
    return true;
}

void SubmissionGuard::markSent()
{
    m_time = m_clock.secondsSinceEpoch();
}

void SubmissionGuard::markFinished(bool success)
{
    m_armed = !success;
    m_time = m_clock.secondsSinceEpoch();
}

void SubmissionGuard::holdSince(double sentAt)
{
    m_armed = true;
    m_time = std::max(m_time, sentAt);
}

ApiStatus SubmissionGuard::refusal()
{
    return {false, QString::fromUtf16(codes::orderTimeLimit),
            localized("下單時間過於靠近，之前的下單正在處理中，請稍待片刻並確認本次下單是否成功。"),
            std::nullopt};
}

} // namespace kova::gateway
