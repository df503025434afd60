/*
 * Appends each message to one list in order of arrival and counts it by kind, so the three
 * counters together equal the list's size.
 */
#include "model/CQZValidator.h"

#include <utility>

namespace zelkor {

void CQZValidator::AddError(std::string text) {
  ++m_errorCount;
  m_items.push_back({CQZValidatorItem::Error, std::move(text)});
}

void CQZValidator::AddWarning(std::string text) {
  ++m_warningCount;
  m_items.push_back({CQZValidatorItem::Warning, std::move(text)});
}

void CQZValidator::AddInfo(std::string text) {
  ++m_infoCount;
  m_items.push_back({CQZValidatorItem::Info, std::move(text)});
}

} // namespace zelkor
