// What the cluster distances and the clustering read of one clustering
// attribute: an MC literal setting of a clustering task together with its
// attribute. The task's literal settings implement it; the distances and the
// algorithms need nothing else of them.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

class CKartaVlastnosti;

class MCLiteralView {
public:
  virtual ~MCLiteralView() = default;

  // K: the attribute's ordinary categories (the X-category left out).
  virtual int32_t GetCategoryCount() const = 0;
  // n_j / N: the rows of category j's card among the data matrix's records.
  virtual double GetCategoryShare(int32_t category) const = 0;
  // The value a row of category i takes in the data vectors (i / (K - 1)).
  virtual double GetCategoryValue(int32_t category) const = 0;
  // The tsMCCenterType ID of the literal setting (1 mean, 2 mode).
  virtual int32_t GetCenterTypeID() const = 0;
  // The literal's Weight divided by the sum of the set's Weights.
  virtual double GetWorkingWeight() const = 0;
  // With a mean centre: keep the fractional mean instead of the nearest category.
  virtual bool GetCategoryFractionFlag() const = 0;
  // The category property cards, for the mode of a cluster and for the
  // correlation of two attributes; a category may lack its card.
  virtual bool HasCategoryCards() const = 0;
  virtual const CKartaVlastnosti* GetCategoryCard(int32_t category) const = 0;
  virtual std::string GetAttributeName() const = 0;
};

} // namespace zelkor
