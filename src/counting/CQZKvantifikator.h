// The 4ft quantifier classes: each computes one number from a four-fold table
// that the caller compares with a threshold. Made on the stack for a single
// computation: construct, Prepare with the largest n, then Compute.
// The bound and Fisher classes read ln k! from SharedLnFaktTab().
#pragma once

#include "counting/CFTCetnost.h"
#include "schema/system/BuiltInRows.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelkor {

class CQZKvantifikator {
public:
  explicit CQZKvantifikator(int32_t moduleType) : m_moduleType(moduleType) {}
  virtual ~CQZKvantifikator() = default;

  // Readies the object for tables with a+b+c+d <= n; false when it cannot
  // (the caller then gives the undefined value).
  [[nodiscard]] virtual bool Prepare(int32_t n);
  virtual std::string GetName() const;
  virtual std::string GetFormula() const;
  virtual double Compute(const CFTCetnost& table) const;

  int32_t GetModuleType() const { return m_moduleType; }

private:
  int32_t m_moduleType;
};

class CQZConfidence : public CQZKvantifikator {
public:
  using CQZKvantifikator::CQZKvantifikator;
  // "Validity (Confidence)" while the program runs as module 30.
  std::string GetName() const override;
  std::string GetFormula() const override;
  double Compute(const CFTCetnost& table) const override;
};

class CQZDConfidence : public CQZKvantifikator {
public:
  using CQZKvantifikator::CQZKvantifikator;
  std::string GetName() const override;
  std::string GetFormula() const override;
  double Compute(const CFTCetnost& table) const override;
};

class CQZEConfidence : public CQZKvantifikator {
public:
  using CQZKvantifikator::CQZKvantifikator;
  std::string GetName() const override;
  std::string GetFormula() const override;
  double Compute(const CFTCetnost& table) const override;
};

class CQZSupport : public CQZKvantifikator {
public:
  using CQZKvantifikator::CQZKvantifikator;
  std::string GetName() const override;
  std::string GetFormula() const override;
  double Compute(const CFTCetnost& table) const override;
};

// Pearson's statistic without continuity correction; 0 when a marginal is 0.
class CQZChiKvadrat : public CQZKvantifikator {
public:
  using CQZKvantifikator::CQZKvantifikator;
  std::string GetName() const override;
  double Compute(const CFTCetnost& table) const override;
};

// One-sided Fisher test for positive association: P(X >= a) for the
// hypergeometric a-cell with the table's marginals.
class CQZFisher : public CQZKvantifikator {
public:
  using CQZKvantifikator::CQZKvantifikator;
  [[nodiscard]] bool Prepare(int32_t n) override;
  std::string GetName() const override;
  double Compute(const CFTCetnost& table) const override;
};

// The base of the six binomial bound classes: the parameter p and its
// logarithms, and the tail sum each of them takes over its own cells.
class BinomialBound : public CQZKvantifikator {
public:
  BinomialBound(int32_t moduleType, double p) : CQZKvantifikator(moduleType), m_p(p) {}
  // Grows the shared table to n; false for a failed growth or a p outside [0, 1].
  [[nodiscard]] bool Prepare(int32_t n) override;

protected:
  // P(from <= X <= to) for X binomial(m, p), terms added with increasing i.
  double Tail(int64_t m, int64_t from, int64_t to) const;

private:
  double m_p;
  double m_lnP = 0.0;
  double m_lnQ = 0.0;
};

// The binomial bound classes: X binomial with m trials and success probability p.

// P(X >= a), m = a+b.
class CQZLBound : public BinomialBound {
public:
  using BinomialBound::BinomialBound;
  std::string GetName() const override;
  double Compute(const CFTCetnost& table) const override;
};

// P(X <= a), m = a+b.
class CQZUBound : public BinomialBound {
public:
  using BinomialBound::BinomialBound;
  std::string GetName() const override;
  double Compute(const CFTCetnost& table) const override;
};

// P(X >= a), m = a+b+c.
class CQZDLBound : public BinomialBound {
public:
  using BinomialBound::BinomialBound;
  std::string GetName() const override;
  double Compute(const CFTCetnost& table) const override;
};

// P(X <= a), m = a+b+c.
class CQZDUBound : public BinomialBound {
public:
  using BinomialBound::BinomialBound;
  std::string GetName() const override;
  double Compute(const CFTCetnost& table) const override;
};

// P(X >= a+d), m = n.
class CQZELBound : public BinomialBound {
public:
  using BinomialBound::BinomialBound;
  std::string GetName() const override;
  double Compute(const CFTCetnost& table) const override;
};

// P(X <= a+d), m = n.
class CQZEUBound : public BinomialBound {
public:
  using BinomialBound::BinomialBound;
  std::string GetName() const override;
  double Compute(const CFTCetnost& table) const override;
};

// The class serving a 4ft quantifier type (IDs 1-9, 11, 12, 17), built with the
// module type and, for the bounds, p; nullptr for the types evaluated inline.
std::unique_ptr<CQZKvantifikator> CreateFTQuantifier(QuantifierType type, int32_t moduleType, double p);

} // namespace zelkor
