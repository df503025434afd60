// Built-in rows of the code lists (the ts tables): the vocabulary that every metabase, and
// every knowledge base, holds. At each load a code list writes its rows through SetDefaultRow
// (ID, KeyName, Name, ShortName, Ord, Notice) in the order given here, which is not always
// ascending by ID, and must then hold exactly these rows. The texts are the stored ones, odd
// spellings included: a stored row is set back to them at every load, so correcting one here
// would rewrite every existing database.
//
// The lists whose IDs the code tests are X-macro lists, one line per row:
//   X(ID, KeyName, Name, ShortName, Ord, Notice[, extra columns])
// Each line makes both the row and an enumerator of the list's enum class, so an enumerator
// is its row's KeyName and its value the row's ID. The five lists that no code tests by ID
// (tsIntervalValueType and the knowledge base's own lists) are plain tables in the source.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace zelkor {

// One built-in row of a code list, in the argument order of SetDefaultRow.
struct BuiltInListRow {
  // Key of the row, and the value CodeID gives for the matching enumerator. It is not the row's
  // position in its list: in tsQuantifierType ID 14 stands at index 12 and ID 40 at index 13,
  // because no row has ID 13 and the order is free. Look a row up by comparing this field.
  // Renumbering a row changes what an ID already held in a database stands for.
  int32_t id;
  // Text form of the enumerator in the lists that have an enum. There it must be a valid C++
  // identifier, which is why it can differ from Name: the row named "4ft-Dredger" has the key
  // FTDredger, as an identifier can't start with a digit or hold a hyphen.
  const char* keyName;
  // Display text, not a key. Two rows of one list may share it: tsAttributeSubType has
  // "Task-results derived value" under both ID 5 and ID 6, so a search by Name can't tell a
  // hypothesis column from a PCA one.
  const char* name;
  // Stays text even where it looks like a number or an operator, such as "1" for the first set or
  // "<=" for a comparison. A lone "-" is also a stored value, not an empty one.
  const char* shortName;
  // A number independent of both ID and position, with gaps and ties. In tsCoefficientType the row
  // with ID 10 has 31 and so sorts right after ID 3 with 30. Rows 3 and 4 of tsDataCharacterType
  // both have 20, so a sort by this field alone leaves their order open.
  int32_t ord;
  // Long texts are split over several adjacent literals, which the compiler joins with nothing
  // between them. The blank at a split must therefore stay inside one of the quotes: without it
  // "whole " "matrix" would be stored as "wholematrix". Rows with no description hold "-".
  const char* notice;
};

// The extra columns of three lists: one entry per built-in row, in the order of the list's
// rows. The load brings them back after the list rows are written.

// tsQuantifierType: UsedParams, the parameter captions separated by ";".
struct BuiltInQuantifierTypeParams {
  // ID of the tsQuantifierType row that the captions belong to. Since the entries follow the row
  // order, the IDs here run 1 to 12, then 14, 40, 15 and so on, not upwards.
  int32_t id;
  // The place of a caption counts as well as its text, and empty places are kept. "p;;Alpha" has p
  // in the first place, nothing in the second and Alpha in the third; ";;;;Delta" has Delta in the
  // fifth. Dropping a seemingly idle ";" would move the captions after it. An empty string means
  // no caption, as for the plain frequencies.
  const char* usedParams;
};

// tsValueSubType: Cardinal. A TRUE row is set back to TRUE at every load; a FALSE row is
// created FALSE and keeps whatever is stored.
struct BuiltInValueSubTypeCardinal {
  // ID of the tsValueSubType row that the flag belongs to.
  int32_t id;
  // The two values act differently on a database that was edited. Clear the stored flag of Integer
  // (TRUE here) and the next load sets it again; set the stored flag of String (FALSE here) and it
  // stays set. Turning a FALSE into TRUE here therefore reaches existing databases, while turning
  // a TRUE into FALSE reaches just newly created rows.
  bool cardinal;
};

// tsBracketType: the signs that write an interval border of this kind.
struct BuiltInBracketTypeBrackets {
  // ID of the tsBracketType row that the signs belong to.
  int32_t id;
  // Sign for the lower end: "<" when the border value belongs to the interval, "(" when it does
  // not.
  const char* leftBracket;
  // Sign for the upper end: ">" or ")". The two ends can be of different kinds: in the notation
  // the quantifier texts use, <0;inf) takes its left sign from the sharp row and its right one
  // from the round row, so 0 is inside and infinity is not.
  const char* rightBracket;
};

// A code list: its table name and its built-in rows.
struct BuiltInRowTable {
  // Matched as a whole and exactly by FindBuiltInRows, so a different letter case or a stray blank
  // gives the same empty result as a table without built-in rows. A string_view need not end in a
  // zero byte; pass its length along when handing it to a C interface.
  std::string_view table;
  // A view that owns nothing: copying a BuiltInRowTable copies a pointer and a length, and the row
  // array behind it has to outlive every copy.
  std::span<const BuiltInListRow> rows;
};

// Every code list with built-in rows: the metabase's lists (among them the twelve that every
// object database holds, whose rows are the same in the knowledge base), then the knowledge
// base's own four.
std::span<const BuiltInRowTable> BuiltInRowTables();

// The built-in rows of the table of this exact name; empty for a table without any.
std::span<const BuiltInListRow> FindBuiltInRows(std::string_view table);

// Turns one X line into one enumerator: X(14, EQ, "E-quantifier", ...) becomes "EQ = 14,". The
// "..." swallows the texts and any extra columns, so lists with six, seven or eight columns all
// work with it. KeyName is macro-expanded on the way, so an object-like macro of the same name
// defined earlier, such as None, True or False from Xlib.h, would replace the enumerator. It is
// undefined again below, so code that includes this header has to pass its own X to a list.
#define ZELKOR_ENUMERATOR(id, keyName, ...) keyName = id,

// The key of a code row (its ID column) named by the list's enum.
template <class Code>
requires std::is_enum_v<Code>
constexpr int32_t CodeID(Code code) { return static_cast<int32_t>(code); }

// Tasks, cedents and literals

#define ZELKOR_TS_TASK_SUB_TYPE(X)                                                                                     \
  X(1, FTDredger, "4ft-Dredger", "4ft", 10, "4ft-Dredger task for 4ft-association rules with rich syntax")             \
  X(2, CDAssoc, "CD-Assoc task for family of quantities by task", "FQT", 9999,                                         \
    "Task for one family of quantities defined by task")                                                               \
  X(3, DAd, "Knowledge Explorer", "DAd", 140,                                                                          \
    "Knowledge Explorer (DAd) task for classifications using machine learning")                                        \
  X(4, PMDredger, "PM task", "PM", 9998, "Task for the PM subsystem")                                                  \
  X(5, TimeTransf, "TimeTransf", "TT", 9997, "Task for the TimeTransf subsystem")                                      \
  X(6, KLDredger, "KL-Dredger", "KL", 71,                                                                              \
    "KL-Dredger task for conditional frequencies of two multi-categorical attributes")                                 \
  X(7, CFDredger, "CF-Dredger", "CF", 61,                                                                              \
    "CF-Dredger task for conditonal frequencies of a single multi-categorical attribute")                              \
  X(8, SDKLDredger, "SDKL-Dredger", "DK", 101,                                                                         \
    "SDKL-Dredger task for set difference in terms of two frequencies of two multi-categorical attributes")            \
  X(9, SD4ftDredger, "SD4ft-Dredger", "DF", 81,                                                                        \
    "SD4ft-Dredger task for set difference in terms of two 4ft-association rules")                                     \
  X(10, SDCFDredger, "SDCF-Dredger", "DC", 91,                                                                         \
    "SDCF-Dredger task for set difference in terms of two frequencies of a single attribute")                          \
  X(11, Ac4ftDredger, "Ac4ft-Dredger", "AF", 110, "Ac4ft-Dredger task for 4ft-action rules")                           \
  X(12, ETreeDredger, "ETree-Dredger", "ET", 120, "ETree-Dredger task for decision and exploration trees")             \
  X(13, MClusterDredger, "MCluster-Dredger", "MC", 130, "MCluster-Dredger task for clustering analysis")
// A fixed underlying type lets any int32_t be cast to the enum, so a stored ID that has no row
// gives a value that equals no enumerator; a switch over it needs a branch for that. Zero is such
// a value in all these enums, as the IDs start at 1. The IDs here are not those of LaqTaskType:
// CFDredger is 7 here and 2 there.
enum class TaskSubType : int32_t { ZELKOR_TS_TASK_SUB_TYPE(ZELKOR_ENUMERATOR) };
// Declared here and defined in the source, so the rows can't be used in a constant expression by
// code that sees just this header. In this list the IDs run 1 to 13 in row order, but indexing
// with ID - 1 would be wrong as a habit: it fails in tsQuantifierType and in other lists whose
// order is not ascending.
extern const std::span<const BuiltInListRow> kTsTaskSubTypeRows;

// Cedent with ID 1 stands for any cedent and has the highest Ord, 9999; the other rows name one
// role in a task. Antecedent, Succedent and Condition serve 4ft rules, the two sets serve
// difference tasks, the Var rows serve actions, and the rest serve the CF, KL, tree, clustering
// and mutual influence cases. To add a row at the end, give the line that was last a backslash, or
// the macro ends before the new row.
#define ZELKOR_TS_CEDENT_TYPE(X)                                                                                       \
  X(1, Cedent, "Cedent", "-", 9999, "Any cedent")                                                                      \
  X(2, Antecedent, "Antecedent", "A", 10, "Left 4ft-cedent")                                                           \
  X(3, Succedent, "Succedent", "S", 20, "Right 4ft-cedent")                                                            \
  X(4, Condition, "Condition", "C", 30, "Condition")                                                                   \
  X(5, FirstSet, "First set", "1", 40, "First set for difference")                                                     \
  X(6, SecondSet, "Second set", "2", 60, "Second set for difference")                                                  \
  X(7, AntecedentVar, "Variable antecedent", "Av", 70, "Action in antecedent")                                         \
  X(8, SuccedentVar, "Variable succedent", "Sv", 80, "Action in succedent")                                            \
  X(9, CFAttribute, "Histogram attribute", "CFA", 90, "Attribute used for calculation of CF-histogram")                \
  X(10, KLAttributeRow, "Row attribute", "Row", 100, "Row attribute for KL-table")                                     \
  X(11, KLAttributeCol, "Col attribute", "Col", 110, "Column attribut for KL-table")                                   \
  X(12, ETAttribute, "ETree Attribute", "ETA", 120, "Attribute used in tree")                                          \
  X(13, ETClass, "Class Attribute", "Class", 130, "Target class attribute")                                            \
  X(14, MCAttribute, "Vector Attribute", "MCA", 140, "Attribute used in clustering")                                   \
  X(15, ConditionedBy, "MI Conditioned be", "MIC", 160, "Condition for a mutual influence truthfullness scope")        \
  X(16, NotInfluencedBy, "MI Not influenced by", "MINotInfl", 170,                                                     \
    "Condition not influencing a mutual influence truthfullness")
// Five of these names return in LaqMapType with an ID one lower: Antecedent is 2 here and 1 there,
// Condition 4 here and 3 there. Casting a number from one enum to the other compiles and yields
// the neighbouring role, so map by enumerator.
enum class CedentType : int32_t { ZELKOR_TS_CEDENT_TYPE(ZELKOR_ENUMERATOR) };
// Sixteen rows with IDs 1 to 16 in order. The general Cedent row comes first here although its Ord
// would put it last.
extern const std::span<const BuiltInListRow> kTsCedentTypeRows;

// Conjunction holds when all operands hold, disjunction when at least one does: for the literals
// true, false, true the first gives false and the second true. There is no row for "not set", so a
// column that refers to this list has to name one of the two.
#define ZELKOR_TS_BOOL_OP_TYPE(X)                                                                                      \
  X(1, Conjunction, "Conjunction", "Con", 10, "Logical operation of conjunction")                                      \
  X(2, Disjunction, "Disjunction", "Dis", 20, "Logical operation of disjunction")
// The IDs are 1 and 2, not 0 and 1, so neither converts to a false bool. Compare with an
// enumerator rather than testing the number.
enum class BoolOpType : int32_t { ZELKOR_TS_BOOL_OP_TYPE(ZELKOR_ENUMERATOR) };
// Two rows, in the order of both ID and Ord.
extern const std::span<const BuiltInListRow> kTsBoolOpTypeRows;

// Marks a category as standing for TRUE, for FALSE or for neither. NotSet is the normal state of a
// category of a non-boolean attribute, so this is a three-way code and not a truth value. The
// boolean coefficient types of tsCoefficientType speak of categories marked this way.
#define ZELKOR_TS_BOOL_TYPE(X)                                                                                         \
  X(1, NotSet, "No boolean", "-", 10, "Not boolean category")                                                          \
  X(2, True, "True", "T", 20, "Category representing 'TRUE' values")                                                   \
  X(3, False, "False", "F", 30, "Category representing 'FALSE' values")
// CodeID(BoolType::False) is 3 and CodeID(BoolType::NotSet) is 1, both non-zero, so using the
// number as a condition would treat every row as true. Test against BoolType::True. The
// enumerators can't be spelled in lower case, since true and false are keywords.
enum class BoolType : int32_t { ZELKOR_TS_BOOL_TYPE(ZELKOR_ENUMERATOR) };
// The neutral row comes first with Ord 10, unlike in tsActionType, where NotSet has 9999.
extern const std::span<const BuiltInListRow> kTsBoolTypeRows;

// Two kinds of literal with no neutral row between them. The strings are written to each database
// as they stand, so rewording a notice changes a stored row at the next load.
#define ZELKOR_TS_LITERAL_TYPE(X)                                                                                      \
  X(1, Basic, "Basic", "B", 10, "Literal must be included in every cedent")                                            \
  X(2, Remaining, "Remaining", "R", 20, "Literal is obligatory in cedent")
// Being an enum class, it puts its names in its own scope, so short names such as Basic can't
// clash with those of other lists, and a LiteralType can't be passed where another code is
// expected without a cast.
enum class LiteralType : int32_t { ZELKOR_TS_LITERAL_TYPE(ZELKOR_ENUMERATOR) };
// Two rows, with IDs 1 and 2.
extern const std::span<const BuiltInListRow> kTsLiteralTypeRows;

// Says whether a literal is used as it is, negated, or both ways. Both is a row of its own with ID
// 3; that it equals 1 + 2 makes it look like a bit mask, but the list defines plain codes, so test
// for Both explicitly when asking whether the positive form is allowed.
#define ZELKOR_TS_GACE_TYPE(X)                                                                                         \
  X(1, Positive, "Positive", "pos", 10, "Positive gace")                                                               \
  X(2, Negative, "Negative", "neg", 20, "Negative gace (negation)")                                                    \
  X(3, Both, "Both", "both", 30, "Both (positive and negative)")
// A check for "negative allowed" has to accept two enumerators, Negative and Both. Comparing with
// Negative alone would miss literals that use both forms.
enum class GaceType : int32_t { ZELKOR_TS_GACE_TYPE(ZELKOR_ENUMERATOR) };
// Three rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsGaceTypeRows;

// Ways to build sets of categories for a literal. For five ordered categories and lengths 1 to 2,
// Subset gives 5 + 10 = 15 sets and Sequence 5 + 4 = 9, as its members must be neighbours.
// CyclicalSequence adds the pair of the fifth and the first and gives 10. LeftCut gives two sets,
// {1} and {1,2}, and RightCut gives {5} and {4,5}. The three boolean rows ignore lengths and pick
// categories by their TRUE or FALSE mark.
#define ZELKOR_TS_COEFFICIENT_TYPE(X)                                                                                  \
  X(1, Subset, "Subsets", "subset", 10, "All the subsets of categories from minimal up to maximal length")             \
  X(2, OneCategory, "One category", "one", 20, "Only one selected category appears in literal")                        \
  X(3, Sequence, "Sequences", "seq", 30,                                                                               \
    "All the consecutive sequencies of categories from minimal up to maximal length")                                  \
  X(4, Cuts, "Cuts", "cuts", 40, "All the cuts of categories from minimal up to maximal length")                       \
  X(5, LeftCut, "Left cuts", "lcut", 50, "All the left cuts of categories from minimal up to maximal length")          \
  X(6, RightCut, "Right cuts", "rcut", 60, "All the right cuts of categories from minimal up to maximal length")       \
  X(7, BooleanTrue, "Boolean true", "boolt", 9900, "Only category marked as 'TRUE'")                                   \
  X(8, BooleanFalse, "Boolean false", "boolf", 9901, "Only category marked as 'FALSE'")                                \
  X(9, BooleanBoth, "Both boolean", "boola", 9902, "Both the boolean categories")                                      \
  X(10, CyclicalSequence, "Cyclical sequences", "seqc", 31,                                                            \
    "Same as the sequence plus overlapping combinations of first and last categories")
// The types split into groups that code may have to treat apart: Sequence, cuts and
// CyclicalSequence rely on the order of the categories, while Subset and OneCategory do not, and
// BooleanTrue, BooleanFalse and BooleanBoth need marked categories. CyclicalSequence has ID 10,
// far from Sequence with 3, so a range test on IDs doesn't separate these groups.
enum class CoefficientType : int32_t { ZELKOR_TS_COEFFICIENT_TYPE(ZELKOR_ENUMERATOR) };
// Rows are in ID order, not Ord order: the boolean types have Ord 9900 to 9902 and yet stand
// before CyclicalSequence with 31.
extern const std::span<const BuiltInListRow> kTsCoefficientTypeRows;

// 4ft quantifiers

#define ZELKOR_TS_QUANTIFIER_TYPE(X)                                                                                   \
  X(1, PImplication, "p-Implication", "PIM", 10,                                                                       \
    "a/(a+b) >= p ... at least 100*p [%] of objects satisfying A satisfy also S", "p;")                                \
  X(2, LowerCriticalImplication, "Lower Critical Implication", "LCI", 81,                                              \
    "The binomical test rejects on the level alpha the null hypothesis P(S|A)<=p in favour of alternative P(S|A)>p",   \
    "p;;Alpha")                                                                                                        \
  X(3, UpperCriticalImplication, "Upper Critical Implication", "UCI", 91,                                              \
    "The binomical test does not reject on the level alpha the null hypothesis P(S|A)<=p in favour of alternative "    \
    "P(S|A)>p",                                                                                                        \
    "p;;Alpha")                                                                                                        \
  X(4, DoublePImplication, "Double p-Implication", "DPIM", 101,                                                        \
    "a/(a+b+c) >= p ... at least 100*p [%] of objects satisfying A or S satisfy both A and S", "p;")                   \
  X(5, DoubleLowerCriticalImplication, "Double Lower Critical Implication", "DLCI", 111,                               \
    "The binomical test rejects on the level alpha the null hypothesis P(AandS|AorS)<=p in favour of alternative "     \
    "P(AandS|AorS)>p",                                                                                                 \
    "p;;Alpha")                                                                                                        \
  X(6, DoubleUpperCriticalImplication, "Double Upper Critical Implication", "DUCI", 121,                               \
    "The binomical test does not reject on the level alpha the null hypothesis P(AandS|AorS)<=p in favour of "         \
    "alternative P(AandS|AorS)>p",                                                                                     \
    "p;;Alpha")                                                                                                        \
  X(7, PEquivalence, "p-Equivalence", "PEQ", 131,                                                                      \
    "(a+d)/n >= p ... at least 100*p [%] objects have the same truth value for A and S", "p;")                         \
  X(8, LowerCriticalEquivalence, "Lower Critical Equivalence", "LCE", 141,                                             \
    "The binomical test rejects on the level alpha the null hypothesis P(A and S have the same truth value)<=p in "    \
    "favour of alternative P(A and S have the same truth value)>p",                                                    \
    "p;;Alpha")                                                                                                        \
  X(9, UpperCriticalEquivalence, "Upper Critical Equivalence", "UCE", 151,                                             \
    "The binomical test does not reject on the level alpha the null hypothesis P(A and S have the same truth "         \
    "value)<=p in favour of alternative P(A and S have the same truth value)>p",                                       \
    "p;;Alpha")                                                                                                        \
  X(10, SimpleDeviation, "Simple Deviation", "SID", 161, "a*d > exp(delta)*b*c", ";;;;Delta")                          \
  X(11, Fisher, "Fisher quantifier", "FSH", 171,                                                                       \
    "The one-sided Fisher test rejects on the level alpha the null hypothesis of independence of A and S in favour "   \
    "of the alternative of their positive logarithmic interaction",                                                    \
    ";;Alpha")                                                                                                         \
  X(12, ChiSq, "Chi-Square quantifier", "CHI", 181,                                                                    \
    "The Chi-Square test asymptotically rejects on the level alpha the null hypothesis of independence of A and S in " \
    "favour of the alternative of their positive logarithmic interaction",                                             \
    ";;Alpha")                                                                                                         \
  X(14, EQ, "E-quantifier", "E-Q", 201, "-", ";;Delta")                                                                \
  X(40, ParaSeparation, "Paraconsistent separation", "PSep", 211,                                                      \
    "Paraconsistent separation quantifier looking for (almost) separate A and S with truth-criterion of "              \
    "(1+p)*a<=b+c. It is recommend also to set-up a simple-frequency quantifier for (b+c) to assure some minimal "     \
    "sample size.",                                                                                                    \
    ";;;;p")                                                                                                           \
  X(15, AboveAverage, "Above Average Dependence", "AAD", 51,                                                           \
    "Among objects satisfying A, there is at least 100*p [%] more objects satisfying S than there are objects "        \
    "satisfying S in the whole data matrix. Parameter p in <0;inf).",                                                  \
    ";;;;p")                                                                                                           \
  X(16, BelowAverage, "Below Average Dependence", "BAD", 61,                                                           \
    "Among objects satisfying A, there is at least 100*p [%] less objects satisfying S than there are objects "        \
    "satisfying S in the whole data matrix. Parameter p in <0;1>.",                                                    \
    ";;;;p")                                                                                                           \
  X(32, OAD, "Outside Average Dependence", "OAD", 71,                                                                  \
    "Among objects satisfying A, there is at least 100*p [%] more or less objects satisfying S than there are "        \
    "objects satisfying S in the whole data matrix. Parameter p in <0;1>.",                                            \
    ";;;;p")                                                                                                           \
  X(31, AverageDifference, "Average Difference Dependence", "ADF", 75,                                                 \
    "Relative difference in number of objects satisfying S among objects satisfying A to number objects saysfying S "  \
    "in the whole data matrix. Paramater p in <-1;inf), similar to the Lift(X->Y)= P(Y|X)/P(Y). It holds p= "          \
    "P(Y|X)/P(Y)-1.",                                                                                                  \
    ";;;;p")                                                                                                           \
  X(17, Support, "Support", "SUPP", 5, "a/(a+b+c+d) >= p ... at least 100*p [%] of objects satisfy both A and S",      \
    "p;;;;")                                                                                                           \
  X(18, BASE, "BASE", "BASE", 1010,                                                                                    \
    "a >= BASE ... at least BASE-number of objects for dependency to be statistically relevant", ";;count;p;")         \
  X(19, CEIL, "Ceiling", "CEIL", 1020,                                                                                 \
    "a <= CEIL ... not more than CEIL-number of objects (i.e. not too 'obvious' dependency)", ";;count;p;")            \
  X(20, afrequency, "a-frequency", "a", 2000, "a-frequency from contingency table", "")                                \
  X(21, bfrequency, "b-frequency", "b", 2010, "b-frequency from contingency table", "")                                \
  X(22, cfrequency, "c-frequency", "c", 2020, "c-frequency from contingency table", "")                                \
  X(23, dfrequency, "d-frequency", "d", 2030, "d-frequency from contingency table", "")                                \
  X(24, rfrequency, "r-frequency", "r", 2040, "r-frequency (a+b) from contingency table", "")                          \
  X(25, sfrequency, "s-frequency", "s", 2050, "s-frequency (c+d) from contingency table", "")                          \
  X(26, kfrequency, "k-frequency", "k", 2060, "k-frequency (a+c) from contingency table", "")                          \
  X(27, lfrequency, "l-frequency", "l", 2070, "l-frequency (b+d) from contingency table", "")                          \
  X(41, adfrequency, "ad-frequency", "ad", 2080, "ad-frequency (a+d) from contingency table", "")                      \
  X(42, bcfrequency, "bc-frequency", "bc", 2090, "bc-frequency (b+c) from contingency table", "")                      \
  X(28, Sum, "Sum of values", "SUM", 3010, "Sum of frequencies (n) from contingency table", "")                        \
  X(29, Min, "Min value", "MIN", 3020, "Minimal frequency from contingency table", "")                                 \
  X(30, Max, "Max value", "MAX", 3030, "Maximal frequency from contingency table", "")                                 \
  X(33, FreqDiffVal, "Frequency difference", "FDVal", 4000,                                                            \
    "Frequency of corresponding category in histogram minus number of rows matching both antecedent and succedent",    \
    "")                                                                                                                \
  X(34, FreqDiffRel, "Relative frequencies difference", "FDRel", 4040,                                                 \
    "Difference of relative frequency of a corresponding category in histogram and confidence", "")                    \
  X(35, FreqDiffRelAbs, "Absolute value of relative frequencies difference", "FDRelAbs", 4050,                         \
    "Absolute value of difference of relative frequency of a corresponding category in histogram and confidence", "")  \
  X(36, FreqDiffRelRatio, "Ratio of relative frequencies", "FDRelRatio", 4060,                                         \
    "Ratio of relative frequency in histogram to relative frequency of succedent in rows matching antecedent (i.e. "   \
    "\"inverse Lift\")",                                                                                               \
    "")                                                                                                                \
  X(37, FreqDiffCat, "Relative frequencies of category difference", "FDCat", 4070,                                     \
    "Difference of relative frequency of category in histogram to the frequency of this category in the whole data "   \
    "and relative frequency of rows matching both antecedent and succedent to frequency of category in the whole "     \
    "data",                                                                                                            \
    "")                                                                                                                \
  X(38, FreqDiffCatAbs, "Absolute value of relative frequencies of category difference", "FDCatAbs", 4080,             \
    "Absolute value of difference of relative frequency of category in histogram to the frequency of this category "   \
    "in the whole data and relative frequency of rows matching both antecedent and succedent to frequency of "         \
    "category in the whole data",                                                                                      \
    "")                                                                                                                \
  X(39, FreqDiffCatRatio, "Ratio of relative frequencies of category", "FDCatRatio", 4090,                             \
    "Ratio of relative frequency of category in histogram to the frequency of this category in the whole data and "    \
    "relative frequency of rows matching both antecedent and succedent to frequency of category in the whole data",    \
    "")
// The formulas work on the four frequencies a, b, c, d. With 30, 10, 20, 40 (n = 100),
// PImplication is 30/40 = 0.75, DoublePImplication 30/60 = 0.5, PEquivalence 70/100 = 0.7 and
// Support 0.3. S holds for 50 of 100 rows overall, so AverageDifference is 0.75/0.5 - 1 = 0.5, and
// AboveAverage holds for p up to 0.5. SimpleDeviation compares a*d = 1200 with b*c = 200, so it
// holds for delta below ln 6, about 1.79.
enum class QuantifierType : int32_t { ZELKOR_TS_QUANTIFIER_TYPE(ZELKOR_ENUMERATOR) };
// Forty-one rows for IDs 1 to 42, with 13 unused. Related rows stand together whatever their ID,
// such as 15, 16, 32 and 31 for dependence on the average. The FreqDiff rows come as signed,
// absolute and ratio forms: for a relative frequency of 0.5 in the histogram and a confidence of
// 0.75, FreqDiffRel is -0.25, FreqDiffRelAbs 0.25 and FreqDiffRelRatio about 0.67.
extern const std::span<const BuiltInListRow> kTsQuantifierTypeRows;

// How a 4ft threshold becomes a count. A threshold of 20 stays 20 with Abs. With 500 rows matching
// the condition RelCondition makes it 20 * 500 / 100 = 100, with 2000 rows in the matrix RelAll
// makes it 400, and with 150 as the highest frequency of the table RelFrequencyMax makes it 30.
// The last one changes from table to table, so its result can't be worked out once for a whole
// task.
#define ZELKOR_TS_FT_QUANTIFIER_VALUE_TYPE(X)                                                                          \
  X(4, Abs, "Absolute number", "Abs", 9, "Absolute number. Threshold value is left as given.")                         \
  X(1, RelCondition, "Relative [%] to act condition", "%Cond", 19,                                                     \
    "Relative to number of rows matching condition. Threshold value [%] is multiplied by (number of rows matching "    \
    "condition)/100")                                                                                                  \
  X(2, RelAll, "Relative [%] to all objects", "%All", 29,                                                              \
    "Relative to number of all rows in the data matrix. Threshold value [%] is multiplied by (number of rows in the "  \
    "whole matrix)/100")                                                                                               \
  X(3, RelFrequencyMax, "Relative [%] to max frequency", "%Max", 39,                                                   \
    "Relative to maximal frequency in the current contingency table. Threshold value [%] is multiplied by (the "       \
    "highest frequency)/100")
// Abs has ID 4 here and in the other threshold lists, but ID 1 in the lists for table, histogram,
// step size and step count values. A bare number 1 therefore means "relative to condition" in one
// place and "absolute" in the other; go through the enumerators.
enum class FTQuantifierValueType : int32_t { ZELKOR_TS_FT_QUANTIFIER_VALUE_TYPE(ZELKOR_ENUMERATOR) };
// Abs comes first although its ID is the highest, so the row at index 0 has ID 4.
extern const std::span<const BuiltInListRow> kTsFTQuantifierValueTypeRows;

// KL and CF quantifiers

#define ZELKOR_TS_KL_QUANTIFIER_TYPE(X)                                                                                \
  X(1, Sum, "Sum of frequencies", "SUM", 10, "Sum of frequencies from given part of contingency table")                \
  X(2, Min, "Min frequency", "MIN", 20, "Minimal frequency from given part of contingency table")                      \
  X(3, Max, "Max frequency", "MAX", 30, "Maximal frequency from given part of contingency table")                      \
  X(4, Avg, "Average frequency", "AVG", 40, "Average frequency from given part of contingency table")                  \
  X(5, Some, "Some frequency", "SOME", 50, "At least one frequency from given part of contingency table")              \
  X(16, CramerV, "Cramer's V coefficient", "CRAMV", 66,                                                                \
    "Cramer's V (association of two nominal variables) in <0;1> (the farther is value from 0 the more dependant)")     \
  X(14, Kendall, "Kendall's TauB coefficient", "KEND", 68,                                                             \
    "Kendall's TauB (coefficient of ordinal correlation of two variables) in <-1;1> (the farther is value from 0 the " \
    "more dependant)")                                                                                                 \
  X(7, ChiSq, "Chi-square test", "ChiSq", 70, "Chi-square test of similarity (the greater value the more dependant)")  \
  X(6, Variation, "Variation from pattern", "VAR", 75, "Total variation from pattern")                                 \
  X(10, ConditionalEntropy, "Conditional entropy H(C|R)", "H(C|R)", 100,                                               \
    "Conditional entropy of columns given rows (the lower value the more dependant <0;log2(L)>)")                      \
  X(11, InformationDependence, "Inf. dependence ID(R,C)", "ID(R,C)", 120,                                              \
    "Information dependence between rows and columns (the greater value the more dependant <0;1>)")                    \
  X(13, MutualInformation, "Mutual information MI(R,C) normalized", "MI(R,C)", 110,                                    \
    "Mutual information between rows and columns (the greater value the more dependant <0;1>)")                        \
  X(15, AsymetricInformation, "Asymetric information coefficient AIC(R,C)", "AIC(R,C)", 130,                           \
    "Value of asymetric information coefficient Theta (the greater value the more dependant <0;1>)")                   \
  X(9, FncR, "Function - each row", "FncR", 9010, "Function with condition for every row (value in [%])")              \
  X(8, FncS, "Function - sum of rows", "FncS", 9020,                                                                   \
    "Function with condition for sum of maximal values from rows (value in [%])")                                      \
  X(12, User, "User-defined function", "USR", 9990, "User-defined function")                                           \
  X(17, PattDiffSum, "PattDiffSum", "PDSUM", 170,                                                                      \
    "Sum of absolute values of differences of frequencies in the contingency table and a given pattern")               \
  X(18, PattDiffMin, "PattDiffMin", "PDMIN", 180,                                                                      \
    "The minimal of absolute values of differences of frequencies in the contingency table and a given pattern")       \
  X(19, PattDiffMax, "PattDiffMax", "PDMAX", 190,                                                                      \
    "The maximal of absolute values of differences of frequencies in the contingency table and a given pattern")
// The measures don't all point the same way. For ConditionalEntropy a lower value means more
// dependence, with 0 to log2(L) as its range (0 to 2 for L = 4), while for MutualInformation and
// InformationDependence a greater value does. Kendall runs from -1 to 1 and its distance from 0
// counts, so -0.8 is a stronger dependence than 0.5. A comparison that suits one measure can be
// the wrong way round for another.
enum class KLQuantifierType : int32_t { ZELKOR_TS_KL_QUANTIFIER_TYPE(ZELKOR_ENUMERATOR) };
// Min, Max and Some differ in what a test on them proves. For frequencies 5, 9, 12 and the test "=
// 9", Some holds while Min (5) and Max (12) do not. FncS and FncR differ likewise: for rows (8, 2)
// and (3, 7), the row maxima sum to 15 of 20, or 75 %, while row by row they are 80 % and 70 %, so
// a limit of 75 % is met by the sum but not by each row.
extern const std::span<const BuiltInListRow> kTsKLQuantifierTypeRows;

// Base of a KL threshold given in per cent. For a table whose frequencies sum to 400 with 60 as
// the highest, a threshold of 5 means 20 with RelCondition and 3 with RelFrequencyMax; for a
// matrix of 1000 rows it means 50 with RelAll. The bases are those of the whole table, even when
// the quantifier itself looks at a part of it.
#define ZELKOR_TS_KL_QUANTIFIER_VALUE_TYPE(X)                                                                          \
  X(4, Abs, "Absolute number", "Abs", 9, "Absolute number. Threshold value is left as given.")                         \
  X(1, RelCondition, "Relative [%] to sum of frequencies (i.e. condition)", "%Cond", 10,                               \
    "Relative to sum of frequencies in the whole KL-table. Threshold value [%] is multiplied by 'sum of "              \
    "frequencies'/100")                                                                                                \
  X(2, RelAll, "Relative [%] to all objects", "%All", 29,                                                              \
    "Relative to number of all rows in the data matrix. Threshold value [%] is multiplied by 'number of rows in the "  \
    "whole matrix'/100")                                                                                               \
  X(3, RelFrequencyMax, "Relative [%] to max frequency", "%Max", 39,                                                   \
    "Relative to maximal frequency in the whole KL-table. Threshold value [%] is multiplied by 'the highest "          \
    "frequency'/100")
// Same IDs and names as FTQuantifierValueType, but a separate type, so a value of one can't be
// handed over as the other without a cast. The base of RelCondition is worded as the sum of the
// frequencies in the table.
enum class KLQuantifierValueType : int32_t { ZELKOR_TS_KL_QUANTIFIER_VALUE_TYPE(ZELKOR_ENUMERATOR) };
// Four rows, Abs with ID 4 first.
extern const std::span<const BuiltInListRow> kTsKLQuantifierValueTypeRows;

// What the table holds before a quantifier reads it, as opposed to how the threshold is scaled. A
// frequency of 20, in a row summing to 50 and a column summing to 80, with 200 rows matching the
// condition, becomes 20 with Abs, 10 with RelCondition, 40 with RelRow and 25 with RelCol. A row
// or column whose sum is 0 has no defined percentage, so code that divides has to treat that case
// on its own.
#define ZELKOR_TS_KL_QUANTIFIER_KL_TABLE_VALUE_TYPE(X)                                                                 \
  X(1, Abs, "Absolute number", "Abs", 10, "Absolute frequencies. Frequencies in histogram are left as given.")         \
  X(2, RelCondition, "Relative [%] to act condition", "%Cond", 20,                                                     \
    "Relative frequencies to number of rows matching condition. Frequencies are divided by number of rows matching "   \
    "condition and multiplied by 100.")                                                                                \
  X(3, RelRow, "Relative [%] for each row", "%Row", 30,                                                                \
    "Relative frequencies for each row. Each frequency is divided by the sum of frequencies in its row and "           \
    "multiplied by 100.")                                                                                              \
  X(4, RelCol, "Relative [%] for each column", "%Col", 40,                                                             \
    "Relative frequencies for each column. Each frequency is divided by the sum of frequencies in its column and "     \
    "multiplied by 100.")
// Abs is 1 and RelCondition 2 here, where KLQuantifierValueType has 4 and 1. The two codes both
// belong to KL quantifiers, which makes a mix-up of their raw numbers easy.
enum class KLQuantifierKLTableValueType : int32_t { ZELKOR_TS_KL_QUANTIFIER_KL_TABLE_VALUE_TYPE(ZELKOR_ENUMERATOR) };
// Rows in the order of ID and Ord, four in all.
extern const std::span<const BuiltInListRow> kTsKLQuantifierKLTableValueTypeRows;

// Measures of one histogram. For relative frequencies 0.5, 0.3, 0.2 (K = 3), VariationRatio is 1 -
// 0.5 = 0.5. NominalVariation is (0.25 + 0.21 + 0.16) * 3/2 = 0.93. DiscreteOrdinaryVariation uses
// the running sums 0.5, 0.8, 1 and gives 2 * (0.25 + 0.16 + 0) * 2/2 = 0.82. Both of the latter
// divide by K - 1, so a single category leaves them undefined. StepsUp is 0 and StepsDown 2.
#define ZELKOR_TS_CF_QUANTIFIER_TYPE(X)                                                                                \
  X(1, Sum, "Sum of frequencies", "SUM", 10, "Sum of frequencies from range of categories")                            \
  X(2, Min, "Min frequency", "MIN", 20, "Minimal frequency from range of categories")                                  \
  X(3, Max, "Max frequency", "MAX", 30, "Maximal frequency from range of categories")                                  \
  X(4, Avg, "Average frequency", "AVG", 40, "Average frequency from range of categories")                              \
  X(5, Some, "Some frequency", "SOME", 50, "At least one frequency from range of categories")                          \
  X(6, Var, "Variation from pattern", "VAR", 9000, "Total variation from given pattern")                               \
  X(7, Usr, "User-defined function", "USR", 9900, "User-defined function")                                             \
  X(8, VariationRatio, "Variation ratio", "VNRA", 60, "Variation ratio = 1-f(modal)")                                  \
  X(9, NominalVariation, "Nominal variation (norm)", "NVN", 70,                                                        \
    "Nominal variation (norm) = suma(f_i*(1-f_i)) * K/(K-1), where f_i is frequency of the i-th category and K is "    \
    "number of categories")                                                                                            \
  X(10, DiscreteOrdinaryVariation, "Discrete ordinary variation (norm)", "DOVN", 80,                                   \
    "Discrete Ordinary Variation (norm) = 2*suma(F_i*(1-F_i))* 2/(K-1), where F_i is cumulative relative frequency "   \
    "of the i-th category and K is number of categories")                                                              \
  X(11, ArithmeticAverage, "Arithmetic average", "AVGA", 90,                                                           \
    "Arithmetic average of cardinal values. Only for cardinal attributes.")                                            \
  X(12, GeometricAverge, "Geometric average", "AVGG", 100,                                                             \
    "Geometric average of cardinal values. Only for cardinal attributes.")                                             \
  X(13, Variance, "Variance", "VARI", 110, "Variance of cardinal values. Only for cardinal attributes.")               \
  X(14, StDev, "Standard deviation", "STDEV", 120,                                                                     \
    "Standard deviation of cardinal values. Only for cardinal attributes.")                                            \
  X(15, Skewness, "Skewness", "SKEW", 130,                                                                             \
    "Skewness of distribution of cardinal values. Only for cardinal attributes.")                                      \
  X(16, Asymetry, "Asymetry", "ASYM", 140,                                                                             \
    "Asymetry coeficient of distribution of cardinal values. Only for cardinal attributes.")                           \
  X(17, StepsUp, "Steps-up", "S-UP", 150,                                                                              \
    "Number of steps-up in frequency of adjectant categories from given range in histogram")                           \
  X(18, StepsDown, "Steps-down", "S-DN", 160,                                                                          \
    "Number of steps-down in frequency of adjectant categories from given range in histogram")                         \
  X(19, MedianIA, "Median-category index (absolute)", "MedIA", 85, "Index (absolute <1;K>) of the median category")    \
  X(20, MedianIR, "Median-category index (relative)", "MedIA", 86, "Index (relative <0;1>) of the median category")    \
  X(21, PattDiffSum, "PattDiffSum", "PDSUM", 170,                                                                      \
    "Sum of absolute values of differences of frequencies in the histogram and a given pattern")                       \
  X(22, PattDiffMin, "PattDiffMin", "PDMIN", 180,                                                                      \
    "The minimal of absolute values of differences of frequencies in the histogram and a given pattern")               \
  X(23, PattDiffMax, "PattDiffMax", "PDMAX", 190,                                                                      \
    "The maximal of absolute values of differences of frequencies in the histogram and a given pattern")
// ArithmeticAverage to Asymetry, IDs 11 to 16, need cardinal values and make no sense for nominal
// categories. The enumerators are spelled as the stored KeyName, so GeometricAverge must be
// written this way in code; DCQuantifierType spells its ID 12 GeometricAverage and its ID 14
// StandardDeviation, where this enum has StDev.
enum class CFQuantifierType : int32_t { ZELKOR_TS_CF_QUANTIFIER_TYPE(ZELKOR_ENUMERATOR) };
// Twenty-three rows in ID order. The three PattDiff rows compare with a pattern category by
// category: for the histogram 5, 3, 2 and the pattern 4, 4, 2 the absolute differences are 1, 1,
// 0, so the sum is 2, the minimum 0 and the maximum 1. A minimum of 0 thus says that one category
// fits, not that the histogram does.
extern const std::span<const BuiltInListRow> kTsCFQuantifierTypeRows;

// Base of a CF threshold given in per cent. With frequencies 50, 30, 20 in the histogram, a
// threshold of 40 means 40 with RelCondition (sum 100) and 20 with RelFrequencyMax (highest 50);
// in a matrix of 500 rows RelAll makes it 200, which no frequency of this histogram reaches.
#define ZELKOR_TS_CF_QUANTIFIER_VALUE_TYPE(X)                                                                          \
  X(4, Abs, "Absolute number", "Abs", 5, "Absolute number. Threshold value is left as given.")                         \
  X(1, RelCondition, "Relative [%] to sum of frequencies (i.e. condition)", "%Cond", 10,                               \
    "Relative to sum of frequencies in the whole histogram. Threshold value [%] is multiplied by 'sum of "             \
    "frequencies'/100")                                                                                                \
  X(2, RelAll, "Relative [%] to all objects", "%All", 20,                                                              \
    "Relative to number of all rows in the data matrix. Threshold value [%] is multiplied by 'number of rows in the "  \
    "whole matrix'/100")                                                                                               \
  X(3, RelFrequencyMax, "Relative [%] to max frequency", "%Max", 30,                                                   \
    "Relative to maximal frequency in the whole histogram. Threshold value [%] is multiplied by 'the highest "         \
    "frequency'/100")
// Scales the threshold, while CFQuantifierHistogramValueType scales the frequencies. The two have
// different IDs for the same name: RelCondition is 1 here and 2 there.
enum class CFQuantifierValueType : int32_t { ZELKOR_TS_CF_QUANTIFIER_VALUE_TYPE(ZELKOR_ENUMERATOR) };
// Four rows, with ID 4 at index 0.
extern const std::span<const BuiltInListRow> kTsCFQuantifierValueTypeRows;

// What the histogram holds before a quantifier reads it. A category with 30 rows under a condition
// matched by 200 rows, and with 120 rows in the whole matrix, becomes 30 with Abs, 15 with
// RelCondition and 25 with RelCategory. RelCategory divides each category by a base of its own, so
// its values need not add up to 100.
#define ZELKOR_TS_CF_QUANTIFIER_HISTOGRAM_VALUE_TYPE(X)                                                                \
  X(1, Abs, "Absolute number", "Abs", 10, "Absolute frequencies. Frequencies in histogram are left as given.")         \
  X(2, RelCondition, "Relative [%] to act condition", "%Cond", 20,                                                     \
    "Relative frequencies to number of rows matching condition. Frequencies are divided by number of rows matching "   \
    "condition and multiplied by 100.")                                                                                \
  X(3, RelCategory, "Relative [%] for each category", "%Cat", 30,                                                      \
    "Relative frequencies for each category (number of rows matching condition to number of all). Each frequency is "  \
    "divided by the corresponding frequency in the whole matrix and multiplied by 100.")
// RelCategory exists in this enum alone of the CF value codes. Its base, the frequency of the
// category in the whole matrix, has to be at hand beside the histogram itself.
enum class CFQuantifierHistogramValueType : int32_t { ZELKOR_TS_CF_QUANTIFIER_HISTOGRAM_VALUE_TYPE(ZELKOR_ENUMERATOR) };
// Three rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsCFQuantifierHistogramValueTypeRows;

// Smallest change between neighbouring categories that counts as a step. After a category with 80
// rows, a size of 10 means 10 rows with Abs and 8 with RelFrequencyPrev, whose base moves along
// the histogram. In a matrix of 1000 rows RelAll makes it 100, and under a condition of 300 rows
// RelCondition makes it 30. This one list makes two enums, the CF one and the DC one below, so a
// change to a row reaches both.
#define ZELKOR_TS_CF_QUANTIFIER_STEP_SIZE_TYPE(X)                                                                      \
  X(1, Abs, "Absolute number", "Abs", 10,                                                                              \
    "Change in frequency as an absolute number. Minimal step size is left as given.")                                  \
  X(2, RelFrequencyPrev, "Relative [%] to previous frequency", "%PREV", 20,                                            \
    "Relative to the previous frequency. Minimal step size is multiplied by (frequency of the previous category)/100") \
  X(3, RelAll, "Relative [%] to all objects", "%All", 30,                                                              \
    "Relative to number of all rows in the data matrix. Minimal step size is multiplied by (number of rows in the "    \
    "whole matrix)/100")                                                                                               \
  X(4, RelCondition, "Relative [%] to act condition", "%Cond", 40,                                                     \
    "Relative to number of rows matching condition. Minimal step size is multiplied by (number of rows matching "      \
    "condition)/100")                                                                                                  \
  X(5, RelFrequencyMax, "Relative [%] to max frequency", "%Max", 50,                                                   \
    "Relative to maximal frequency in the currently processed histogram. Minimal step size is multiplied by (the "     \
    "highest frequency in the whole histogram)/100")
// A third numbering of the shared names: RelAll is 3 and RelCondition 4 here, against 2 and 1 in
// CFQuantifierValueType. With RelFrequencyPrev an empty previous category makes the smallest step
// 0, whatever the percentage.
enum class CFQuantifierStepSizeType : int32_t { ZELKOR_TS_CF_QUANTIFIER_STEP_SIZE_TYPE(ZELKOR_ENUMERATOR) };
// Five rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsCFQuantifierStepSizeTypeRows;

// How many steps are asked for. The bases are one less than a number of categories, since n
// categories have n - 1 passages between neighbours. With 6 categories in the range, a count of 40
// means 40 * 5 / 100 = 2 steps with RelRange; with 11 categories in all, RelAll makes it 40 * 10 /
// 100 = 4. A range of one category has base 0. The DC enum below is made from this list too.
#define ZELKOR_TS_CF_QUANTIFIER_STEP_COUNT_TYPE(X)                                                                     \
  X(1, Abs, "Absolute number", "Abs", 10, "Absolute number of steps. Count value is left as given.")                   \
  X(2, RelRange, "Relative [%] to act range", "%Rang", 20,                                                             \
    "Relative to number of categories in the currently selected range- 1. Count value is multiplied by ('number of "   \
    "categories in current range minus 1')/100")                                                                       \
  X(3, RelAll, "Relative [%] to all categories", "%All", 30,                                                           \
    "Relative to number of all categories minus 1. Count value is multiplied by ('total number of categories minus "   \
    "1')/100")
// RelAll speaks of all categories here, whereas in CFQuantifierStepSizeType and the threshold
// lists it speaks of all rows of the matrix. The numbers agree with the step size list (3), the
// meaning does not.
enum class CFQuantifierStepCountType : int32_t { ZELKOR_TS_CF_QUANTIFIER_STEP_COUNT_TYPE(ZELKOR_ENUMERATOR) };
// Three rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsCFQuantifierStepCountTypeRows;

// Set-difference quantifiers

#define ZELKOR_TS_SD_QUANTIFIER_SOURCE_TYPE(X)                                                                         \
  X(1, FirstSet, "First set frequencies", "FirstSet", 10, "Quantifier test applied to the first set data only")        \
  X(2, SecondSet, "Second set frequencies", "SecondSet", 20, "Quantifier test applied to the second set data only")    \
  X(3, DiffAbs, "Delta of absolute frequencies values", "FreqDeltaAbs", 30,                                            \
    "Quantifier test applied to the frequency table computed by substracting of corresponding frequencies")            \
  X(4, DiffRel, "Delta of relative frequencies values", "FreqDeltaRel", 40,                                            \
    "Quantifier test applied to the frequency table computed by substracting of corresponding relative frequencies")   \
  X(5, ValDiff, "Difference of interest-measures", "DiffVal", 50,                                                      \
    "Test applied to the difference of quantifier values computed separately from each frequency table")               \
  X(6, ValDiffAbs, "Absolute difference of interest-measures", "DiffValAbs", 60,                                       \
    "Test applied to the absolute difference of interest-measures computed separately from each frequency table")      \
  X(7, ValRation, "Ratio of interest-measures", "RatioVal", 70,                                                        \
    "Test applied to the ratio of interest-measures computed separately from each frequency table")                    \
  X(8, ValRatioMax, "Higher of ratios of interest-measures", "RatioValMax", 80,                                        \
    "Test applied to the higher of two ratios of interest-measures (im1/im2 or im2/im1)")
// The order of the work differs: DiffAbs and DiffRel subtract the tables first and then measure,
// while the Val rows measure each table and then combine. Take p-Implication on a = 30, b = 10 and
// on a = 10, b = 10. ValDiff compares 0.75 with 0.5 and gives 0.25, whereas DiffAbs makes the
// table a = 20, b = 0 and the measure gives 1. A table of differences can also hold negative
// numbers.
enum class SDQuantifierSourceType : int32_t { ZELKOR_TS_SD_QUANTIFIER_SOURCE_TYPE(ZELKOR_ENUMERATOR) };
extern const std::span<const BuiltInListRow> kTsSDQuantifierSourceTypeRows;

// How the second set follows from the first. Simple takes two separately given sets. With
// JoinedSet the rows of the second comparison satisfy the first set as well, so if the first has
// 100 rows and 60 of them satisfy the second, the comparison is 100 against 60, with the 60
// counted on both sides. With InverseSet the second is the complement: 30 rows out of 100 leave
// 70, and the two can't overlap.
#define ZELKOR_TS_SD_CONSTRUCTION_TYPE(X)                                                                              \
  X(1, Simple, "FirstSet versus SecondSet", "FSxSS", 10, "Comparison of the first set versus the second set")          \
  X(2, JoinedSet, "FirstSet versus FirstSet and SecondSet", "FSxFS&SS", 20,                                            \
    "The second set is treated as a subset specification to the first set")                                            \
  X(3, InverseSet, "FirstSet versus not FirstSet", "FSxNotFS", 30, "The second set is inverse of the first set")
// Decides whether a second set has to be specified at all: with InverseSet it follows from the
// first. Code that reads the second set should look at this code first.
enum class SDConstructionType : int32_t { ZELKOR_TS_SD_CONSTRUCTION_TYPE(ZELKOR_ENUMERATOR) };
// Three rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsSDConstructionTypeRows;

// Nearly the measures of tsKLQuantifierType, but with IDs of their own: Min is 4 here and 2 there,
// ChiSq 8 and 7, User 2 and 12. Sum, MutualInformation, Kendall, AsymetricInformation and CramerV
// happen to agree, so a test on those alone would not reveal a mix-up of the two lists. The
// PattDiff measures have no counterpart here.
#define ZELKOR_TS_DK_QUANTIFIER_TYPE(X)                                                                                \
  X(1, Sum, "Sum of frequencies", "SUM", 10, "Sum of frequencies from given part of source contingency table")         \
  X(4, Min, "Min frequency", "MIN", 20, "Minimal frequency from given part of source contingency table")               \
  X(5, Max, "Max frequency", "MAX", 30, "Maximal frequency from given part of source contingency table")               \
  X(6, Avg, "Average frequency", "AVG", 40, "Average frequency from given part of source contingency table")           \
  X(7, Some, "Some frequency", "SOME", 50, "At least one frequency from given part of source contingency table")       \
  X(16, CramerV, "Cramer's V coefficient", "CRAMV", 900,                                                               \
    "Cramer's V (association of two nominal variables) in <0;1> (the farther is value from 0 the more dependant)")     \
  X(14, Kendall, "Kendall's TauB coefficient", "KEND", 910,                                                            \
    "Value of TauB in <-1;1> (the farther is value from 0 the more dependant)")                                        \
  X(8, ChiSq, "Chi-square test", "ChiSq", 1000,                                                                        \
    "Chi-square test of similarity (the greater value the more dependant)")                                            \
  X(11, ConditionalEntropy, "Conditional entropy H(C|R)", "H(C|R)", 1030,                                              \
    "Conditional entropy of columns given rows (the lower value the more dependant <0;log2(L)>)")                      \
  X(12, InformationDependence, "Inf. dependence ID(R,C)", "ID(R,C)", 1051,                                             \
    "Information dependence between rows and columns (the greater value the more dependant <0;1>)")                    \
  X(13, MutualInformation, "Mutual information MI(R,C) normalized", "MI(R,C)", 1040,                                   \
    "Mutual information between rows and columns (the greater value the more dependant <0;1>)")                        \
  X(15, AsymetricInformation, "Asymetric information coefficient AIC(R,C)", "AIC(R,C)", 1060,                          \
    "Value of asymetric information coefficient Theta (the greater value the more dependant <0;1>)")                   \
  X(9, FncS, "Function - sum of rows", "FncS", 9010,                                                                   \
    "Function with condition for sum of maximal values from rows (value in [%])")                                      \
  X(10, FncR, "Function - each row", "FncR", 9020, "Function with condition for every row (value in [%])")             \
  X(3, Variation, "Variation from pattern", "VAR", 9030, "Total variation of values from given pattern")               \
  X(2, User, "User-defined function", "USR", 9999, "User-defined function")
// To move a quantifier between a KL and an SDKL task, map enumerator to enumerator. Passing the
// number on would turn KL's User (12) into InformationDependence.
enum class DKQuantifierType : int32_t { ZELKOR_TS_DK_QUANTIFIER_TYPE(ZELKOR_ENUMERATOR) };
// Sixteen rows. User with ID 2 stands last, at index 15, and Variation with ID 3 just before it,
// so an ID says little about a row's place.
extern const std::span<const BuiltInListRow> kTsDKQuantifierTypeRows;

// Base of an SDKL threshold given in per cent. The source table is that of one set, so the same
// percentage can mean different counts: with 200 rows in the first set and 50 in the second, 10 %
// is 20 and 5 with RelCondition. With RelAll the base is the whole matrix and the two sets share
// one count.
#define ZELKOR_TS_DK_QUANTIFIER_VALUE_TYPE(X)                                                                          \
  X(4, Abs, "Absolute number", "Abs", 9, "Absolute number. Threshold value is left as given.")                         \
  X(1, RelCondition, "Relative [%] to sum of frequencies (i.e. condition in conjunction with a set)", "%Cond", 10,     \
    "Relative to sum of frequencies in the source KL-table. Threshold value [%] is multiplied by 'sum of "             \
    "frequencies'/100")                                                                                                \
  X(2, RelAll, "Relative [%] to all objects", "%All", 29,                                                              \
    "Relative to number of all rows in the data matrix. Threshold value [%] is multiplied by 'number of rows in the "  \
    "whole matrix'/100")                                                                                               \
  X(3, RelFrequencyMax, "Relative [%] to max frequency", "%Max", 39,                                                   \
    "Relative to maximal frequency in the source KL-table. Threshold value [%] is multiplied by 'the highest "         \
    "frequency'/100")
// IDs and names match those of KLQuantifierValueType, unlike the quantifier types of the two
// tasks. They are still distinct types to the compiler.
enum class DKQuantifierValueType : int32_t { ZELKOR_TS_DK_QUANTIFIER_VALUE_TYPE(ZELKOR_ENUMERATOR) };
// Four rows; the one for absolute numbers, ID 4, comes first.
extern const std::span<const BuiltInListRow> kTsDKQuantifierValueTypeRows;

// Measures for one source table of a 4ft set difference. The IDs are not those of
// tsQuantifierType: PImplication is 4 here and 1 there, Fisher 16 and 11, AverageDifference 28 and
// 31. The frequencies a to l have 20 to 27 in both lists. For a = 30, b = 10, c = 20, d = 40, the
// sums are r = a + b = 40, s = c + d = 60, k = a + c = 50 and l = b + d = 50, and r + s as well as
// k + l give n = 100.
#define ZELKOR_TS_DF_QUANTIFIER_TYPE(X)                                                                                \
  X(1, Sum, "Sum of frequencies", "SUM", 10, "Sum of frequencies from source contingency table")                       \
  X(2, Min, "Min frequency", "MIN", 20, "Minimal frequency from source contingency table")                             \
  X(3, Max, "Max frequency", "MAX", 30, "Maximal frequency from source contingency table")                             \
  X(4, PImplication, "p-Implication", "PIM", 40,                                                                       \
    "a/(a+b) >= p ... at least 100*p [%] of objects satisfying A satisfy also S")                                      \
  X(28, AverageDifference, "Average Difference Dependence", "ADF", 48,                                                 \
    "Relative difference in number of objects satisfying S among objects satisfying A to number objects saysfying S "  \
    "in the whole data matrix. Paramater p in <-1;inf), similar to the Lift(X->Y)= P(Y|X)/P(Y). It holds p= "          \
    "P(Y|X)/P(Y)-1.")                                                                                                  \
  X(5, AboveAverage, "Above Average Dependence", "AAD", 50,                                                            \
    "Among objects satisfying A there are at least 100*p [%] more objects satisfying S than there are objects "        \
    "satisfying S in the whole data matrix. Parameter p in <0;inf).")                                                  \
  X(6, BelowAverage, "Below Average Dependence", "BAD", 60,                                                            \
    "Among objects satisfying A there are at least 100*p [%] less objects satisfying S than there are objects "        \
    "satisfying S in the whole data matrix. Parameter p in <0;1>.")                                                    \
  X(29, OAD, "Outside Average Dependence", "OAD", 62,                                                                  \
    "Among objects satisfying A, there is at least 100*p [%] more or less objects satisfying S than there are "        \
    "objects satisfying S in the whole data matrix. Parameter p in <0;1>.")                                            \
  X(7, LowerCriticalImplication, "Lower Critical Implication", "LCI", 70,                                              \
    "The binomical test rejects on the level alpha the null hypothesis P(S|A)<=p in favour of alternative P(S|A)>p")   \
  X(8, UpperCriticalImplication, "Upper Critical Implication", "UCI", 80,                                              \
    "The binomical test does not reject on the level alpha the null hypothesis P(S|A)<=p in favour of alternative "    \
    "P(S|A)>p")                                                                                                        \
  X(9, DoublePImplication, "Double p-Implication", "DPIM", 90,                                                         \
    "a/(a+b+c) >= p ... at least 100*p [%] of objects satisfying A or S satisfy both A and S")                         \
  X(10, DoubleLowerCriticalImplication, "Double Lower Critical Implication", "DLCI", 100,                              \
    "The binomical test rejects on the level alpha the null hypothesis P(AandS|AorS)<=p in favour of alternative "     \
    "P(AandS|AorS)>p")                                                                                                 \
  X(11, DoubleUpperCriticalImplication, "Double Upper Critical Implication", "DUCI", 110,                              \
    "The binomical test does not reject on the level alpha the null hypothesis P(AandS|AorS)<=p in favour of "         \
    "alternative P(AandS|AorS)>p")                                                                                     \
  X(12, PEquivalence, "p-Equivalence", "PEQ", 120,                                                                     \
    "(a+d)/n >= p ... at least 100*p [%] objects have the same truth value for A and S")                               \
  X(13, LowerCriticalEquivalence, "Lower Critical Equivalence", "LCE", 130,                                            \
    "The binomical test rejects on the level alpha the null hypothesis P(A and S have the same truth value)<=p in "    \
    "favour of alternative P(A and S have the same truth value)>p")                                                    \
  X(14, UpperCriticalEquivalence, "Upper Critical Equivalence", "UCE", 140,                                            \
    "The binomical test does not reject on the level alpha the null hypothesis P(A and S have the same truth "         \
    "value)<=p in favour of alternative P(A and S have the same truth value)>p")                                       \
  X(15, SimpleDeviation, "Simple Deviation", "SID", 150, "a*d > exp(sigma)*b*c")                                       \
  X(16, Fisher, "Fisher quantifier", "FSH", 160,                                                                       \
    "The one-sided Fisher test rejects on the level alpha the null hypothesis of independence of A and S in favour "   \
    "of the alternative of their positive logarithmic interaction")                                                    \
  X(17, ChiSq, "Chi-Squared quantifier", "CHI", 170,                                                                   \
    "The one-sided Fisher test asymptotically rejects on the level alpha the null hypothesis of independence of A "    \
    "and S in favour of the alternative of their positive logarithmic interaction")                                    \
  X(18, AQ, "A-quantifier", "A-Q", 180, "-")                                                                           \
  X(19, EQ, "E-quantifier", "E-Q", 190, "-")                                                                           \
  X(20, afrequency, "a-frequency", "a (BASE)", 9000, "a-frequency (BASE) from source contingency table")               \
  X(21, bfrequency, "b-frequency", "b", 9010, "b-frequency from source contingency table")                             \
  X(22, cfrequency, "c-frequency", "c", 9020, "c-frequency from source contingency table")                             \
  X(23, dfrequency, "d-frequency", "d", 9030, "d-frequency from source contingency table")                             \
  X(24, rfrequency, "r-frequency", "r", 9040, "r-frequency (a+ b) from source contingency table")                      \
  X(25, sfrequency, "s-frequency", "s", 9050, "s-frequency (c+ d) from source contingency table")                      \
  X(26, kfrequency, "k-frequency", "k", 9060, "k-frequency (a+ c) from source contingency table")                      \
  X(27, lfrequency, "l-frequency", "l", 9070, "l-frequency (b+ d) from source contingency table")
// BelowAverage, AboveAverage and OAD share one base, the share of S in the whole matrix. If that
// is 0.5 and the share among rows satisfying A is 0.75, the latter is 50 % higher, so AboveAverage
// and OAD hold for p = 0.4 and BelowAverage does not. At a share of 0.25 it is the other way round
// for the first and the last, and OAD still holds.
enum class DFQuantifierType : int32_t { ZELKOR_TS_DF_QUANTIFIER_TYPE(ZELKOR_ENUMERATOR) };
// Twenty-nine rows with IDs 1 to 29, but 28 stands after 4 and 29 after 6, next to the related
// measures. From there on the index is one more than the ID: LowerCriticalImplication with ID 7 is
// at index 8.
extern const std::span<const BuiltInListRow> kTsDFQuantifierTypeRows;

// Base of an SD4ft threshold given in per cent. For the source table 30, 10, 20, 40, a threshold
// of 25 means 25 with RelCondition (sum 100), 10 with RelFrequencyMax (highest 40), and 250 with
// RelAll in a matrix of 1000 rows.
#define ZELKOR_TS_DF_QUANTIFIER_VALUE_TYPE(X)                                                                          \
  X(4, Abs, "Absolute number", "Abs", 9, "Absolute number. Threshold value is left as given.")                         \
  X(1, RelCondition, "Relative [%] to sum of frequencies (i.e. condition in conjunction with a set)", "%Cond", 19,     \
    "Relative to sum of frequencies in the source contingency table. Threshold value [%] is multiplied by 'sum of "    \
    "frequencies'/100")                                                                                                \
  X(2, RelAll, "Relative [%] to all objects", "%All", 29,                                                              \
    "Relative to number of all rows in the data matrix. Threshold value [%] is multiplied by 'number of rows in the "  \
    "whole matrix'/100")                                                                                               \
  X(3, RelFrequencyMax, "Relative [%] to max frequency", "%Max", 39,                                                   \
    "Relative to maximal value in the source contingency table. Threshold value [%] is multiplied by 'the highest "    \
    "frequency'/100")
// Suits measures that are counts, such as Sum or the a-frequency. For a measure that is itself a
// ratio, such as p-Implication between 0 and 1, a threshold scaled to a number of rows would have
// nothing to compare with.
enum class DFQuantifierValueType : int32_t { ZELKOR_TS_DF_QUANTIFIER_VALUE_TYPE(ZELKOR_ENUMERATOR) };
// Four rows, in the order 4, 1, 2, 3.
extern const std::span<const BuiltInListRow> kTsDFQuantifierValueTypeRows;

// The histogram measures of tsCFQuantifierType with the same IDs 1 to 18, applied to one source
// histogram of a set difference. The CF rows 19 to 23, for the median category and the pattern
// differences, have no counterpart, so a CF type above 18 has nothing to map to here.
#define ZELKOR_TS_DC_QUANTIFIER_TYPE(X)                                                                                \
  X(1, Sum, "Sum of frequencies", "SUM", 10, "Sum of frequencies from range of categories")                            \
  X(2, Min, "Min frequency", "MIN", 20, "Minimal frequency from range of categories")                                  \
  X(3, Max, "Max frequency", "MAX", 30, "Maximal frequency from range of categories")                                  \
  X(4, Avg, "Average frequency", "AVG", 40, "Average frequency from range of categories")                              \
  X(5, Some, "Some frequency", "SOME", 50, "At least one frequency from range categories")                             \
  X(6, Var, "Variation from pattern", "VAR", 9000, "Total variation from given pattern")                               \
  X(7, Usr, "User-defined function", "USR", 9900, "User-defined function")                                             \
  X(8, VariationRatio, "Variation ratio", "VNRA", 60, "Variation ratio = 1-f(modal)")                                  \
  X(9, NominalVariation, "Nominal variation (norm)", "NVN", 70,                                                        \
    "Nominal variation (norm) = suma(f(i)*(1-f(i))) * K/(K-1)")                                                        \
  X(10, DiscreteOrdinaryVariation, "Discrete ordinary variation (norm)", "DOVN", 80,                                   \
    "Discrete Ordinary Variation (norm) = 2*suma(F(i)*(1-F(i))* 2/(K-1)")                                              \
  X(11, ArithmeticAverage, "Arithmetic average", "AVGA", 90, "Arithmetic average of cardinal values")                  \
  X(12, GeometricAverage, "Geometric average", "AVGG", 100, "Geometric average of cardinal values")                    \
  X(13, Variance, "Variance", "VARI", 110, "Variance of cardinal values")                                              \
  X(14, StandardDeviation, "Standard deviation", "STDEV", 120, "Standard deviation of cardinal values")                \
  X(15, Skewness, "Skewness", "SKEW", 130, "Skewness of distribution of cardinal values")                              \
  X(16, Asymetry, "Asymetry", "ASYM", 140, "Asymetry coeficient of distribution of cardinal values")                   \
  X(17, StepsUp, "Steps-up", "S-UP", 150, "Number of steps-up in frequency of adjectant categories in histogram")      \
  X(18, StepsDown, "Steps-down", "S-DN", 160, "Number of steps-down in frequency of adjectant categories in histogram")
// Although the numbers match those of CFQuantifierType, two names differ: GeometricAverage and
// StandardDeviation stand here for GeometricAverge and StDev there. Code shared by both enums
// through a template on the enumerator names would not compile for these two.
enum class DCQuantifierType : int32_t { ZELKOR_TS_DC_QUANTIFIER_TYPE(ZELKOR_ENUMERATOR) };
// Rows are in ID order; Var and Usr with Ord 9000 and 9900 stand in the middle, at index 5 and 6.
extern const std::span<const BuiltInListRow> kTsDCQuantifierTypeRows;

// Base of an SDCF threshold given in per cent, taken from the histogram of one set. With a highest
// frequency of 80 in the first set and 20 in the second, 50 % with RelFrequencyMax is 40 for the
// one and 10 for the other.
#define ZELKOR_TS_DC_QUANTIFIER_VALUE_TYPE(X)                                                                          \
  X(4, Abs, "Absolute number", "Abs", 9, "Absolute number. Threshold value is left as given.")                         \
  X(1, RelCondition, "Relative [%] to sum of frequencies (i.e. condition in conjunction with a set)", "%Cond", 10,     \
    "Relative to sum of frequencies in the source histogram. Threshold value [%] is multiplied by 'sum of "            \
    "frequencies'/100")                                                                                                \
  X(2, RelAll, "Relative [%] to all objects", "%All", 29,                                                              \
    "Relative to number of all rows in the data matrix. Threshold value [%] is multiplied by 'number of rows in the "  \
    "whole matrix'/100")                                                                                               \
  X(3, RelFrequencyMax, "Relative [%] to max frequency", "%Max", 39,                                                   \
    "Relative to maximal value in the source histogram. Threshold value [%] is multiplied by 'the highest "            \
    "frequency'/100")
// Same IDs and names as in the KL, CF, DK and DF threshold lists. AFQuantifierValueType has the
// same IDs too, but calls its ID 3 RelMax.
enum class DCQuantifierValueType : int32_t { ZELKOR_TS_DC_QUANTIFIER_VALUE_TYPE(ZELKOR_ENUMERATOR) };
// Four rows, absolute numbers first.
extern const std::span<const BuiltInListRow> kTsDCQuantifierValueTypeRows;

// tsDCQuantifierStepSizeType holds the rows of tsCFQuantifierStepSizeType.
enum class DCQuantifierStepSizeType : int32_t { ZELKOR_TS_CF_QUANTIFIER_STEP_SIZE_TYPE(ZELKOR_ENUMERATOR) };
// Rows of their own table with the same content as kTsCFQuantifierStepSizeTypeRows. The two enums
// have equal numbers but are different types, so CodeID of the one can be compared with CodeID of
// the other, while the enumerators themselves can't.
extern const std::span<const BuiltInListRow> kTsDCQuantifierStepSizeTypeRows;

// tsDCQuantifierStepCountType holds the rows of tsCFQuantifierStepCountType.
enum class DCQuantifierStepCountType : int32_t { ZELKOR_TS_CF_QUANTIFIER_STEP_COUNT_TYPE(ZELKOR_ENUMERATOR) };
// Same relation to the CF step count rows. Should the SDCF task ever need a row that the CF task
// lacks, this table and its enum would first need a list of their own.
extern const std::span<const BuiltInListRow> kTsDCQuantifierStepCountTypeRows;

// Relation between a computed value and its threshold. ShortName holds the operator in SQL
// notation, "=" and "<>", not the C++ one. Equal and NotEqual on measures computed in floating
// point are exact: 0.1 + 0.2 is not equal to 0.3 in double precision, so the order relations suit
// such measures better.
#define ZELKOR_TS_COMPARE_TYPE(X)                                                                                      \
  X(1, Equal, "Equal", "=", 10, "Equal value")                                                                         \
  X(2, Less, "Less than", "<", 20, "Less than")                                                                        \
  X(3, LessOrEqual, "Less than or equal", "<=", 30, "Less than or equal")                                              \
  X(4, Greater, "Greater than", ">", 40, "Greater than")                                                               \
  X(5, GreaterOrEqual, "Greater than or equal", ">=", 50, "Greater than or equal")                                     \
  X(6, NotEqual, "Not equal", "<>", 60, "Not equal value")
// Less and GreaterOrEqual are each other's negation, as are Greater and LessOrEqual, and Equal and
// NotEqual, for ordinary numbers. The IDs don't show this: the pairs are 2 and 5, 4 and 3, 1 and
// 6. With a NaN every relation but NotEqual is false, so negating the code is then not the same as
// negating the result.
enum class CompareType : int32_t { ZELKOR_TS_COMPARE_TYPE(ZELKOR_ENUMERATOR) };
// Six rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsCompareTypeRows;

// Action-rule quantifiers

#define ZELKOR_TS_AF_QUANTIFIER_TYPE(X)                                                                                \
  X(1, Sum, "Sum of frequencies", "SUM", 10, "Sum of frequencies from source contingency table")                       \
  X(2, Min, "Min frequency", "MIN", 20, "Minimal frequency from source contingency table")                             \
  X(3, Max, "Max frequency", "MAX", 30, "Maximal frequency from source contingency table")                             \
  X(4, PImplication, "p-Implication", "PIM", 40,                                                                       \
    "a/(a+b) >= p ... at least 100*p [%] of objects satisfying A satisfy also S")                                      \
  X(28, AverageDifference, "Average Difference Dependence", "ADF", 48,                                                 \
    "Relative difference in number of objects satisfying S among objects satisfying A to number objects saysfying S "  \
    "in the whole data matrix. Paramater p in <-1;inf), similar to the Lift(X->Y)= P(Y|X)/P(Y). It holds p= "          \
    "P(Y|X)/P(Y)-1.")                                                                                                  \
  X(5, AboveAverage, "Above Average Dependence", "AAD", 50,                                                            \
    "Among objects satisfying A, there are at least 100*p [%] more objects satisfying S than there are objects "       \
    "satisfying S in the whole data matrix. Parameter p in <0;inf).")                                                  \
  X(6, BelowAverage, "Below Average Dependence", "BAD", 60,                                                            \
    "Among objects satisfying A, there are at least 100*p [%] less objects satisfying S than there are objects "       \
    "satisfying S in the whole data matrix. Parameter p in <0;1>.")                                                    \
  X(29, OAD, "Outside Average Dependence", "OAD", 62,                                                                  \
    "Among objects satisfying A, there is at least 100*p [%] more or less objects satisfying S than there are "        \
    "objects satisfying S in the whole data matrix. Parameter p in <0;1>.")                                            \
  X(7, LowerCriticalImplication, "Lower Critical Implication", "LCI", 70, "-")                                         \
  X(8, UpperCriticalImplication, "Upper Critical Implication", "UCI", 80, "-")                                         \
  X(9, DoublePImplication, "Double p-Implication", "DPIM", 90, "-")                                                    \
  X(10, DoubleLowerCriticalImplication, "Double Lower Critical Implication", "DLCI", 100, "-")                         \
  X(11, DoubleUpperCriticalImplication, "Double Upper Critical Implication", "DUCI", 110, "-")                         \
  X(12, FoundedEquivalence, "p-Equivalence", "PEQ", 120, "-")                                                          \
  X(13, LowerCriticalEquivalence, "Lower Critical Equivalence", "LCE", 130, "-")                                       \
  X(14, UpperCriticalEquivalence, "Upper Critical Equivalence", "UCE", 140, "-")                                       \
  X(15, SimpleDeviation, "Simple Deviation", "SID", 150, "-")                                                          \
  X(16, Fisher, "Fisher quantifier", "FSH", 160, "-")                                                                  \
  X(17, ChiSq, "Chi-Squared quantifier", "CHI", 170, "-")                                                              \
  X(18, AQ, "A-quantifier", "A-Q", 180, "-")                                                                           \
  X(19, EQ, "E-quantifier", "E-Q", 190, "-")                                                                           \
  X(20, afrequency, "a-frequency", "a (BASE)", 9000, "a-frequency (BASE) from source contingency table")               \
  X(21, bfrequency, "b-frequency", "b", 9010, "b-frequency from source contingency table")                             \
  X(22, cfrequency, "c-frequency", "c", 9020, "c-frequency from source contingency table")                             \
  X(23, dfrequency, "d-frequency", "d", 9030, "d-frequency from source contingency table")                             \
  X(24, rfrequency, "r-frequency", "r", 9040, "r-frequency (a+ b) from source contingency table")                      \
  X(25, sfrequency, "s-frequency", "s", 9050, "s-frequency (c+ d) from source contingency table")                      \
  X(26, kfrequency, "k-frequency", "k", 9060, "k-frequency (a+ c) from source contingency table")                      \
  X(27, lfrequency, "l-frequency", "l", 9070, "l-frequency (b+ d) from source contingency table")
// IDs 1 to 29 have the same meaning as in DFQuantifierType, with one name apart: ID 12, the
// p-Equivalence, is FoundedEquivalence here and PEquivalence there. Neither matches the numbers of
// QuantifierType, where ID 12 is the chi-square test.
enum class AFQuantifierType : int32_t { ZELKOR_TS_AF_QUANTIFIER_TYPE(ZELKOR_ENUMERATOR) };
// Rows in the order of the DF list, with 28 after 4 and 29 after 6. Rows 7 to 19 hold "-" as their
// notice, so a help text for them has to come from elsewhere, such as Name.
extern const std::span<const BuiltInListRow> kTsAFQuantifierTypeRows;

// Base of a 4ft-action threshold given in per cent, taken from the table of one state. If 200 rows
// match in the state before and 80 in the state after, 10 % with RelCondition is 20 and 8, while
// RelAll gives one count for both states.
#define ZELKOR_TS_AF_QUANTIFIER_VALUE_TYPE(X)                                                                          \
  X(4, Abs, "Absolute number", "Abs", 9, "Absolute number. Threshold value is left as given.")                         \
  X(1, RelCondition, "Relative [%] to sum of frequencies (i.e. condition in conjunction with a state)", "%Cond", 19,   \
    "Relative to sum of frequencies in the source contingency table. Threshold value [%] is multiplied by 'sum of "    \
    "frequencies'/100")                                                                                                \
  X(2, RelAll, "Relative [%] to all objects", "%All", 29,                                                              \
    "Relative to number of all rows in the data matrix. Threshold value [%] is multiplied by 'number of rows in the "  \
    "whole matrix'/100")                                                                                               \
  X(3, RelMax, "Relative [%] to max frequency", "%Max", 39,                                                            \
    "Relative to maximal value in the source contingency table. Threshold value [%] is multiplied by 'the highest "    \
    "frequency'/100")
// ID 3 is named RelMax here and RelFrequencyMax in the other threshold enums, so code written for
// one of those and copied over needs this name changed. The number is the same.
enum class AFQuantifierValueType : int32_t { ZELKOR_TS_AF_QUANTIFIER_VALUE_TYPE(ZELKOR_ENUMERATOR) };
// Four rows, in the order 4, 1, 2, 3.
extern const std::span<const BuiltInListRow> kTsAFQuantifierValueTypeRows;

// Which table or pair of tables an action quantifier is tested on, with the state before and the
// state after in the place of the two sets. For a = 40 before and a = 25 after, Before and After
// test each table alone and DiffAbs tests a table whose a has the size 15. ValRatioMax takes the
// higher of after/before and before/after: for the measures 0.4 and 0.6 that is 1.5.
#define ZELKOR_TS_AC_QUANTIFIER_SOURCE_TYPE(X)                                                                         \
  X(1, Before, "'State before' frequencies", "Before", 10,                                                             \
    "Quantifier test applied to the state-before set data only")                                                       \
  X(2, After, "'State after' frequencies", "After", 20, "Quantifier test applied to the state-after set data only")    \
  X(3, DiffAbs, "Delta of absolute frequencies values", "FreqDeltaAbs", 30,                                            \
    "Quantifier test applied to the 4ft-table computed by substracting of corresponding frequencies")                  \
  X(4, DiffRel, "Delta of relative frequencies values", "FreqDeltaRel", 40,                                            \
    "Quantifier test applied to the 4ft-table computed by substracting of corresponding relative frequencies")         \
  X(5, ValDiff, "Difference of interest-measures", "DiffVal", 50,                                                      \
    "Test applied to the difference of interest-measures computed separately from each frequency table")               \
  X(6, ValDiffAbs, "Absolute difference of interest-measures", "DiffValAbs", 60,                                       \
    "Test applied to the absolute difference of interest-measures computed separately from each frequency table")      \
  X(7, ValRatio, "Ratio of interest-measures", "RatioVal", 70,                                                         \
    "Test applied to the ratio of interest-measures computed separately from each frequency table")                    \
  X(8, ValRatioMax, "Higher of two ratios of interest-measures", "RatioValMax", 80,                                    \
    "Test applied to the higher of two ratios of interest-measures (after/before or before/after)")
// The IDs run parallel to SDQuantifierSourceType, FirstSet to Before and SecondSet to After. The
// name of ID 7 differs by a letter: ValRatio here, ValRation there.
enum class ACQuantifierSourceType : int32_t { ZELKOR_TS_AC_QUANTIFIER_SOURCE_TYPE(ZELKOR_ENUMERATOR) };
// Eight rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsACQuantifierSourceTypeRows;

// Tells the two sides of an action apart. NotSet has the ID 1 and the Ord 9999, so it comes first
// by ID and last by Ord.
#define ZELKOR_TS_ACTION_STATE_TYPE(X)                                                                                 \
  X(1, NotSet, "Not set", "-", 9999, "Not set")                                                                        \
  X(2, Before, "Before", "B", 10, "State before action")                                                               \
  X(3, After, "After", "A", 20, "State after action")
// Before is 2 and After 3 here, but 1 and 2 in ACQuantifierSourceType. Casting a source type to a
// state turns After into Before, so translate by name.
enum class ActionStateType : int32_t { ZELKOR_TS_ACTION_STATE_TYPE(ZELKOR_ENUMERATOR) };
// Three rows in ID order.
extern const std::span<const BuiltInListRow> kTsActionStateTypeRows;

// Says whether a part of an action rule keeps its value or may change. In a rule with a stable age
// group and a variable dose, the age group is the same before and after, and the dose may differ
// between the two states.
#define ZELKOR_TS_ACTION_TYPE(X)                                                                                       \
  X(1, NotSet, "Not Set", "-", 9999, "Not set")                                                                        \
  X(2, Stable, "Stable", "S", 10, "Stable with no action")                                                             \
  X(3, Variable, "Variable", "V", 20, "Variable with action possible")
// Code that looks for a possible change should test for Variable. Testing for "not Stable" would
// also accept NotSet.
enum class ActionType : int32_t { ZELKOR_TS_ACTION_TYPE(ZELKOR_ENUMERATOR) };
// Three rows, with the neutral one first and its Ord 9999.
extern const std::span<const BuiltInListRow> kTsActionTypeRows;

// Data description

#define ZELKOR_TS_MATRIX_SUB_TYPE(X)                                                                                   \
  X(1, Table, "Stored table", "Table", 10, "Data statically stored in database table")                                 \
  X(2, View, "Dynamic view", "View", 20, "Dynamically created view from (multiple) database tables")
// A table holds data of its own, while a view is computed from its source tables, so a change in
// those shows in the view without any write to it. Code that stores or caches results for a matrix
// has to keep the two apart.
enum class MatrixSubType : int32_t { ZELKOR_TS_MATRIX_SUB_TYPE(ZELKOR_ENUMERATOR) };
// Two rows, stored table first.
extern const std::span<const BuiltInListRow> kTsMatrixSubTypeRows;

// Where the values of an attribute come from. Ordinary reads a column of the database; the other
// rows name something computed or a part of something larger: an expression, an SQL query, a part
// of a date, a geographical relation, a field of a multi-column, or the result of a task. Rows 5
// and 6 depend on a result that must exist before the column can have values.
#define ZELKOR_TS_ATTRIBUTE_SUB_TYPE(X)                                                                                \
  X(1, Ordinary, "Ordinary DB field", "DB", 10, "Ordinary database column")                                            \
  X(2, Derived, "Derived", "Expr.", 20, "Derived column by expression")                                                \
  X(3, MCField, "Multi-column field", "MC Field", 40, "One field of a multi-column")                                   \
  X(4, DatePart, "Date-time partial value", "D/T Part", 30, "A single partial value derived from the DateTime column") \
  X(5, Hypothesis, "Task-results derived value", "Hypo", 40, "Derived column based on results of a hypothesis")        \
  X(6, PCA, "Task-results derived value", "PCA", 50, "One component of a Principal component analysis")                \
  X(7, SQLQuery, "SQL-query", "SQLQuery", 25, "Column computed as an SQL query")                                       \
  X(8, Geo, "Geo", "Geo", 27, "Column computed as a geographical relation of a point to a set of points or polygons")
// Tell Hypothesis (5) from PCA (6) by this code: their Name is the same text. MCField and
// Hypothesis share Ord 40, so a list sorted by Ord needs a second key, such as the ID, to come out
// the same each time.
enum class AttributeSubType : int32_t { ZELKOR_TS_ATTRIBUTE_SUB_TYPE(ZELKOR_ENUMERATOR) };
// Rows are in ID order. By Ord, SQLQuery (25) and Geo (27) would move up between Derived (20) and
// DatePart (30).
extern const std::span<const BuiltInListRow> kTsAttributeSubTypeRows;

// Which number is taken out of a date and time. Year to Quarter depend on the single value: a date
// in May gives month 5 and quarter 2 whatever the other rows hold. DayOfRange and MonthOfRange
// depend on the smallest and greatest date of the column, so adding one earlier date shifts the
// index of all the other rows.
#define ZELKOR_TS_DATE_PART_SUB_TYPE(X)                                                                                \
  X(1, NotSet, "Not set", "-", 999, "Not applicable to this attribute")                                                \
  X(2, Year, "Year", "Y", 10, "Year-value of the date")                                                                \
  X(3, Month, "Month", "M", 20, "Month-value of the date")                                                             \
  X(4, Day, "Day", "D", 30, "Day-value from of the date")                                                              \
  X(5, Hour, "Hour", "h", 40, "Hour-value of the time")                                                                \
  X(6, Min, "Min", "min", 50, "Minutes-value of the time")                                                             \
  X(7, Sec, "Sec", "sec", 60, "Seconds-value of the time")                                                             \
  X(8, DayOfWeek, "DayOfWeek", "DoW", 70, "Day of the week of the date")                                               \
  X(9, DayOfYear, "DayOfYear", "DoY", 80, "Day of the year of the date")                                               \
  X(10, WeekOfYear, "WeekOfYear", "WoY", 90, "Week of the year of the date")                                           \
  X(11, Quarter, "Quarter", "Q", 100, "Quarter of the year of the date")                                               \
  X(12, DayOfRange, "DayOfRange", "DoR", 110,                                                                          \
    "Day index within the min-max range of dates in the corresponding column")                                         \
  X(13, MonthOfRange, "MonthOfRange", "MoR", 120,                                                                      \
    "Month index within the min-max range of dates in the corresponding column")
// Min and Sec are minutes and seconds here; in the quantifier enums Min is the minimum. NotSet
// marks attributes that this code does not apply to, and it is the value 1, not 0.
enum class DatePartSubType : int32_t { ZELKOR_TS_DATE_PART_SUB_TYPE(ZELKOR_ENUMERATOR) };
// Thirteen rows in ID order; NotSet stands first with Ord 999, the highest of the list.
extern const std::span<const BuiltInListRow> kTsDatePartSubTypeRows;

// What may be done with the values, each kind adding to the one before: nominal values can be
// tested for equality, ordinal ones can also be sorted, and cardinal ones also have distances.
// Blood groups are nominal, school grades ordinal, weights cardinal. Averages and variances need
// cardinal values, sequences and cuts need at least an order.
#define ZELKOR_TS_DATA_CHARACTER_TYPE(X)                                                                               \
  X(1, NotSet, "Not set", "-", 999, "Unknown character of values")                                                     \
  X(2, Nominal, "Nominal", "N", 10, "Nominal values")                                                                  \
  X(3, Ordinal, "Ordinal", "O", 20, "Ordinal values with an order defined")                                            \
  X(4, Cardinal, "Cardinal", "C", 20, "Cardinal values with a distance defined")
// The IDs rise with what the values allow, NotSet being the lowest, but "has an order" is clearer
// written as Ordinal or Cardinal than as a test on the number.
enum class DataCharacterType : int32_t { ZELKOR_TS_DATA_CHARACTER_TYPE(ZELKOR_ENUMERATOR) };
// Ordinal and Cardinal share the Ord 20; the order given here, Ordinal first, follows the ID.
extern const std::span<const BuiltInListRow> kTsDataCharacterTypeRows;

// Formula for the distance of two points. Euclidean works on flat coordinates and gives the unit
// of its input: from (0, 0) to (3, 4) is 5, whatever the 5 are. The other two take longitude and
// latitude in degrees and give kilometres. A degree of longitude covers less ground near the
// poles, so feeding degrees to the Euclidean formula would distort east-west distances.
#define ZELKOR_TS_GEO_DISTANCE_TYPE(X)                                                                                 \
  X(1, NotSet, "Not set", "-", 8999, "Not applicable to this attribute")                                               \
  X(2, Euclidean, "Euclidean", "Eucl", 10, "Euclidean distance of cartesian planar coordinates.")                      \
  X(3, Cylindrical, "Cylindrical", "Cyl", 20,                                                                          \
    "Euclidean distance on cylindrical projection of geographical coordinates (WGS84) and transformed into "           \
    "kilometers. Applicable for points up to 500 km apart and within latitudes of 70N and 70S.")                       \
  X(4, Haversine, "Haversine", "Haver", 30,                                                                            \
    "Haversine formula for computing distances on the sphere for geographical coordinates (WGS84) and transformed "    \
    "into kilometers. The better precison for large distances on the Earth, but slowest.")
// Choose by the coordinates first and by speed second. Beyond the limits given for Cylindrical,
// 500 km and 70 degrees of latitude, Haversine is the one that fits, at a higher cost per pair.
enum class GeoDistanceType : int32_t { ZELKOR_TS_GEO_DISTANCE_TYPE(ZELKOR_ENUMERATOR) };
// Four rows; NotSet has Ord 8999 and comes first by ID.
extern const std::span<const BuiltInListRow> kTsGeoDistanceTypeRows;

// What a geographical column holds, and with it the type of its values: InPolygonName and
// PointName give text, PointDistance gives a distance and PointCount a whole number. PointCount
// also needs a distance as a threshold: with points at 1, 3 and 8 km and a threshold of 5 km it
// gives 2, while PointDistance gives 1 for the same points.
#define ZELKOR_TS_GEO_COLUMN_SUB_TYPE(X)                                                                               \
  X(1, NotSet, "Not set", "-", 8999, "Not applicable to this attribute")                                               \
  X(2, InPolygonName, "In-Polygon name", "In", 10, "Name of the polygon the coordinates are within")                   \
  X(3, PointName, "Closest-Point name", "CPN", 20, "Name of the closest point to the coordinates")                     \
  X(4, PointDistance, "Closest-Point distance", "CPD", 30,                                                             \
    "Distance [km] from the coordinates to the the closest point")                                                     \
  X(5, PointCount, "Point-number", "PC", 40,                                                                           \
    "Number of points within a distance [km] from the coordinates (distance given by a threshold value)")
// Code that sets up the column has to know which shapes it needs: InPolygonName works with
// polygons, the three Point rows with a set of points. A place may also lie in no polygon, so
// InPolygonName can have no name to give.
enum class GeoColumnSubType : int32_t { ZELKOR_TS_GEO_COLUMN_SUB_TYPE(ZELKOR_ENUMERATOR) };
// Five rows in ID order, NotSet with Ord 8999.
extern const std::span<const BuiltInListRow> kTsGeoColumnSubTypeRows;

// Splits one attribute into several with two categories each. An attribute with the categories A,
// B, C, D gives four with EqualNotEqual, one for each category against the rest. UpToAbove gives
// three: A against BCD, AB against CD, ABC against D. A fourth would have nothing above it, hence
// the "minus one". An attribute with a single category therefore gives none with UpToAbove.
#define ZELKOR_TS_QUANTITY_BINARIZE_TYPE(X)                                                                            \
  X(1, None, "None", "None", 10, "Not set")                                                                            \
  X(2, EqualNotEqual, "Equal versus Not-equal", "=,<>", 20,                                                            \
    "One category against all others. As many dichotimized attributes with categories '=' and '<>' as there is "       \
    "categories in the original attribute. Suitable for nominal attributes.")                                          \
  X(3, UpToAbove, "Up-to versus Above", "<=,>", 30,                                                                    \
    "Disjunction of all categories up to a certain category against all other categories. As many dichotomized "       \
    "attributes with categories '<=' and '>' as there is categories in the original attribute minus one. Suitable "    \
    "for ordinal and cardinal attributes.")
// UpToAbove relies on the order of the categories; on a nominal attribute its splits would follow
// an arbitrary order. The neutral row is named None here, not NotSet.
enum class QuantityBinarizeType : int32_t { ZELKOR_TS_QUANTITY_BINARIZE_TYPE(ZELKOR_ENUMERATOR) };
// Three rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsQuantityBinarizeTypeRows;

// Treatment of missing values. The choice changes the frequencies that the quantifiers are
// computed from, so results obtained under different rows of this list are not comparable. With
// Deleting, 100 rows of which 8 have a missing value leave 92 to count.
#define ZELKOR_TS_MISSINGS_TYPE(X)                                                                                     \
  X(1, Deleting, "Delete", "Del", 10, "Not including missing values")                                                  \
  X(2, Pesimistic, "Pesimistic fill up", "Pes", 20, "Pesimistic fill up of missing values")                            \
  X(3, Optimistic, "Optimistic fill up", "Opt", 30, "Pesimistic fill up of missing values")                            \
  X(4, Ignore, "Ignore X-categories", "Ign", 40, "Ignoring X-categories")
// There is no neutral row: each enumerator is a treatment. Pesimistic is spelled like the stored
// KeyName and must be written this way in code.
enum class MissingsType : int32_t { ZELKOR_TS_MISSINGS_TYPE(ZELKOR_ENUMERATOR) };
// Four rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsMissingsTypeRows;

// Aggregates over a group of rows. Apart from COUNT they work on the index of the category, not on
// the value it stands for. A group with the indexes 2, 2, 5 gives COUNT 3, SUM 9, MIN 2, MAX 5 and
// AVG 3, even if the categories are intervals or names. An average of indexes has a meaning just
// where the order of the categories has one.
#define ZELKOR_TS_AGGREGATE_TYPE(X)                                                                                    \
  X(1, COUNT, "Count(*)", "COUNT", 10, "Number of rows in group.")                                                     \
  X(2, SUM, "Sum", "SUM", 20, "Sum of values in group. Each category is represented by its index.")                    \
  X(3, MIN, "Minimum", "MIN", 30, "Minimum value in group. Each category is represented by its index.")                \
  X(4, MAX, "Maximum", "MAX", 40, "Maximum value in group. Each category is represented by its index.")                \
  X(5, AVG, "Average", "AVG", 50, "Average value in group. Each category is represented by its index.")
// Upper-case names like these are also popular as macros. A function-like MIN(a, b) does no harm,
// as it needs a bracket after the name, but an object-like macro called SUM or COUNT ahead of this
// header would break the enum.
enum class AggregateType : int32_t { ZELKOR_TS_AGGREGATE_TYPE(ZELKOR_ENUMERATOR) };
// Five rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsAggregateTypeRows;

// Values, intervals and categories

#define ZELKOR_TS_VALUE_SUB_TYPE(X)                                                                                    \
  X(1, Integer, "Integer number", "long", 10, "Integer number between -2E09 and 2E09", true)                           \
  X(2, Float, "Decimal number", "float", 20, "Floating-point number with double precision", true)                      \
  X(3, String, "Text", "text", 30, "String of characters", false)                                                      \
  X(4, Boolean, "Boolean", "bool", 40, "Boolean value of TRUE/FALSE", false)                                           \
  X(5, DateTime, "Date/Time", "date", 50, "Value with date, time or both", true)
// The type a value is stored as. The last column of the list is Cardinal: Integer, Float and
// DateTime have it, String and Boolean do not, since the difference of two texts is no number. The
// limits given for Integer, about 2E09 either way, are those of a 32-bit number, so greater whole
// numbers need Float, which holds them exactly up to 2 to the power of 53.
enum class ValueSubType : int32_t { ZELKOR_TS_VALUE_SUB_TYPE(ZELKOR_ENUMERATOR) };
// Holds the six common columns. The seventh, Cardinal, is kept apart in kTsValueSubTypeCardinal
// and has to be looked up there by ID.
extern const std::span<const BuiltInListRow> kTsValueSubTypeRows;

// Has no X list and no enum, so there is no name in code for its IDs. Before code can test one,
// the rows have to move into an X list like the others, with their IDs and texts unchanged.
extern const std::span<const BuiltInListRow> kTsIntervalValueTypeRows;

// Says whether a border has a value or is infinite. For the two infinite rows a number stored
// beside the code has no meaning, so the code has to be read first.
#define ZELKOR_TS_INFINITY_TYPE(X)                                                                                     \
  X(1, Finite, "Finite value", "fin", 10, "Finite value (not infinity)")                                               \
  X(2, PlusInfinity, "Plus infinity", "+inf", 20, "Plus infinity value")                                               \
  X(3, MinusInfinity, "Minus infinity", "-inf", 30, "Minus infinity value")
// The IDs don't follow the size of the values: Finite is 1, PlusInfinity 2 and MinusInfinity 3,
// while the numeric order is minus infinity, finite, plus infinity. Sorting or comparing borders
// by this number would put them in the wrong order.
enum class InfinityType : int32_t { ZELKOR_TS_INFINITY_TYPE(ZELKOR_ENUMERATOR) };
// Three rows, finite first, in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsInfinityTypeRows;

// How a category says which values belong to it: by listing them, as {red, blue}, or by borders,
// as <10;20). An enumeration suits any type of value, while an interval needs values with an
// order.
#define ZELKOR_TS_CATEGORY_SUB_TYPE(X)                                                                                 \
  X(1, Enumeration, "Enumeration", "enum", 10, "Enumeration of values")                                                \
  X(2, Interval, "Interval", "int", 20, "Interval of values")                                                          \
  X(3, FuzzyInterval, "Fuzzy interval", "fuzzy", 30, "Fuzzy intervals")
// The kind decides where the definition of the category is found, in a list of values or in
// intervals, so code has to branch on it before reading either.
enum class CategorySubType : int32_t { ZELKOR_TS_CATEGORY_SUB_TYPE(ZELKOR_ENUMERATOR) };
// Three rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsCategorySubTypeRows;

// Whether the border value itself belongs to the interval. Two neighbouring intervals should
// differ at their common border: with <10;20) and <20;30) the value 20 falls in the second one,
// with <10;20> and <20;30> in both, and with (10;20) and (20;30) in none. The last two columns are
// the signs; with them this list has eight columns.
#define ZELKOR_TS_BRACKET_TYPE(X)                                                                                      \
  X(1, Sharp, "Sharp", "sharp", 10, "Include border value", "<", ">")                                                  \
  X(2, Round, "No sharp", "no-sharp", 20, "Don't include border value", "(", ")")
// Round excludes the border and is named after its sign, the round bracket; its display name is
// "No sharp". Sharp includes the border.
enum class BracketType : int32_t { ZELKOR_TS_BRACKET_TYPE(ZELKOR_ENUMERATOR) };
// Holds the six common columns; the signs are in kTsBracketTypeBrackets under the same IDs.
extern const std::span<const BuiltInListRow> kTsBracketTypeRows;

// Clustering

#define ZELKOR_TS_MC_ALGORITHM_TYPE(X)                                                                                 \
  X(1, KMeans, "k-Means / k-Mode", "KM", 10, "Flat level k-Means or k-Mode clustering")                                \
  X(2, RBKMeans, "Repeated bisection k-Means / k-Mode", "RBKM", 20,                                                    \
    "Top-down recursive bi-section clustering producing a tree of clusters")                                           \
  X(3, HAC, "Hierarchical Agglomerative Clustering", "HAC", 30,                                                        \
    "Bottom-up hierarchical agglomerative clustering using distance matrix")
// The shape of the result differs: KMeans gives one flat set of clusters, RBKMeans a tree made
// from the top by splitting in two, HAC a tree made from the bottom by joining. HAC needs the
// distance of each pair of objects: 1000 objects have 1000 * 999 / 2 = 499500 pairs, so its memory
// grows with the square of the number of objects.
enum class MCAlgorithmType : int32_t { ZELKOR_TS_MC_ALGORITHM_TYPE(ZELKOR_ENUMERATOR) };
// Three rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsMCAlgorithmTypeRows;

// Some rows are distances, where a smaller value means more alike, and others similarities, where
// a greater one does. For (1, 0) and (2, 0) the Euclidean distance is 1 and the cosine similarity
// 1, its highest value, as the directions agree; for (1, 0) and (0, 1) they are about 1.41 and 0.
// SimpleMatch counts agreeing categories: three of four equal attributes give 0.75.
#define ZELKOR_TS_MC_DISTANCE_TYPE(X)                                                                                  \
  X(1, Euclidean, "Euclidean distance", "ED", 10, "Euclidean measure of distance between two objects")                 \
  X(2, Cosinus, "Cosinus similarity", "COS", 20, "Cosinus measure of similarity between two objects")                  \
  X(3, SimpleMatch, "Simple match", "SM", 1000, "Simple match of categories (Sokal and Michener)")                     \
  X(4, Eskin, "Eskin measure", "ES", 1010, "Esking similarity for nominal variables (Eskin et al.)")                   \
  X(5, VariableEntropy, "Variable Entropy", "VE", 1500, "Variable Entropy similarity measure of nominal variables")    \
  X(6, VariableMutability, "Variable Mutability", "VM", 1510,                                                          \
    "Variable Mutability similarity measure of nominal variables")
// Before looking for the nearest cluster, code has to know whether to take the least or the
// greatest value. Reading a similarity as a distance would put each object into the cluster it
// resembles least.
enum class MCDistanceType : int32_t { ZELKOR_TS_MC_DISTANCE_TYPE(ZELKOR_ENUMERATOR) };
// Six rows in the order of ID and Ord. The Ord leaves a wide gap between the first two, for
// vectors of numbers, and the rest, for categories.
extern const std::span<const BuiltInListRow> kTsMCDistanceTypeRows;

// What stands for the centre of a cluster in one attribute. For the category indexes 1, 1, 4
// CatMean gives 2, which none of the objects has, and CatModus gives 1. The mean relies on the
// order of the categories, the modus does not.
#define ZELKOR_TS_MC_CENTER_TYPE(X)                                                                                    \
  X(1, CatMean, "Mean", "MEAN", 10, "Mean of category-index values")                                                   \
  X(2, CatModus, "Modus", "MODUS", 20, "The most frequent category")
// CatMean may be a fraction, such as 1.5 for the indexes 1 and 2, so it can't be used as the index
// of a category without rounding. CatModus is an index that occurs in the cluster, but two
// categories may be equally frequent, and then a rule has to pick one.
enum class MCCenterType : int32_t { ZELKOR_TS_MC_CENTER_TYPE(ZELKOR_ENUMERATOR) };
// Two rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsMCCenterTypeRows;

// How the distance of two clusters follows from those of their members. For the points 0 and 1 in
// one cluster and 4 and 9 in the other, the distances are 4, 9, 3 and 8. Simple takes 3, Complete
// 9 and Average 24/4 = 6. The choice belongs to agglomerative clustering, which joins the two
// closest clusters in each round.
#define ZELKOR_TS_MC_LINKAGE_TYPE(X)                                                                                   \
  X(1, Simple, "Simple", "SIM", 10, "Simple linkage of clusters (the minimal distance)")                               \
  X(2, Complete, "Complete", "COMPL", 20, "Complete linkage of clusters (the maximal distance)")                       \
  X(3, Average, "Average", "AVG", 30, "Average linkage of clusters (the average distance)")
// "Minimal" and "maximal" refer to distances. On a similarity, where a greater value means closer,
// the closest pair has the maximal value, so Simple and Complete would change places if the
// formulas were applied unchanged.
enum class MCLinkageType : int32_t { ZELKOR_TS_MC_LINKAGE_TYPE(ZELKOR_ENUMERATOR) };
// Three rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsMCLinkageTypeRows;

// Reverse cases, LAQ, testing and mutual dependencies

#define ZELKOR_TS_RM_DIVERSITY_TYPE(X)                                                                                 \
  X(1, Random, "Random", "Rnd", 10, "Randomly generated values for each individual")                                   \
  X(2, Permutation, "Permutation", "Permut", 20, "Permutation of a one-time pregenerated random values")
// With Random each individual gets values of its own. With Permutation the values are drawn once
// and then just reordered, so 1, 1, 2, 5 may become 5, 1, 2, 1: all individuals have the same
// frequencies in the column and differ in which row holds which value.
enum class RMDiversityType : int32_t { ZELKOR_TS_RM_DIVERSITY_TYPE(ZELKOR_ENUMERATOR) };
// Two rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsRMDiversityTypeRows;

// How often each value is to occur. Uniform over a range of ten values gives each about one tenth
// of the rows. Gaussian needs a mean and a standard deviation, with about 68 % of the values
// within one deviation of the mean. Manually needs a frequency for each value, which is why it is
// limited to enumerations.
#define ZELKOR_TS_RM_DISTRIBUTION_TYPE(X)                                                                              \
  X(1, Uniform, "Uniform", "Uni", 10, "Uniform distribution of values across possible range")                          \
  X(2, Gaussian, "Gaussian", "Gauss", 20, "A bell-shaped distribution with defined mean value and standard deviation") \
  X(3, Manually, "Manually user-specified", "Manually", 30, "Manually specified frequencies (for enumerations only)")
// Each row needs other parameters: Uniform the range alone, Gaussian two numbers, Manually a list.
// Manually can't go with the Range row of tsRMCharibType, as a range has no list of values to give
// frequencies to.
enum class RMDistributionType : int32_t { ZELKOR_TS_RM_DISTRIBUTION_TYPE(ZELKOR_ENUMERATOR) };
// Three rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsRMDistributionTypeRows;

// Which values a generated column may take. Enumeration limits it to a list, Range to what lies
// between two limits. RangeEnum joins the two, as for an amount between 0 and 1000 where a few
// fixed amounts are given beforehand as well.
#define ZELKOR_TS_RM_CHARIB_TYPE(X)                                                                                    \
  X(1, Enumeration, "Enumeration", "ENUM", 10, "Column could contain values only from a pre-defined list")             \
  X(2, Range, "Range of values", "RANGE", 20, "Column with any value within a given range")                            \
  X(3, RangeEnum, "Range with predefined values", "RANGE_ENUM", 30,                                                    \
    "Column with any value within a given range with some predefined values")
// Code that asks whether the column has predefined values has to accept Enumeration and RangeEnum;
// code that asks for limits has to accept Range and RangeEnum.
enum class RMCharibType : int32_t { ZELKOR_TS_RM_CHARIB_TYPE(ZELKOR_ENUMERATOR) };
// Three rows in the order of ID and Ord. The ShortName texts are in capitals with an underscore,
// unlike the KeyName of the same rows.
extern const std::span<const BuiltInListRow> kTsRMCharibTypeRows;

// Where the values of a generated column come from. Init applies the formula at the start and
// leaves the values free to change, while Update applies it again and again, so the column keeps
// following the columns that the formula uses. Copy starts from existing data and so needs a
// source with enough rows.
#define ZELKOR_TS_RM_ASSIGN_TYPE(X)                                                                                    \
  X(1, Random, "Random", "Rand", 10, "Column values generated randomly")                                               \
  X(2, Init, "Initialized by formula", "Init", 20, "Column values initially computed by a mathematical formula")       \
  X(3, Update, "Updated by formula", "Upd", 30, "Column values continuously updated by a mathematical formula")        \
  X(4, Copy, "Copied from the underlying data", "Copy", 40,                                                            \
    "Column values initialized by copying values from the underlying data")
// A column with Update depends on other columns at all times, so it has to be computed after them
// whenever they change. With Init this order matters once, at the start.
enum class RMAssignType : int32_t { ZELKOR_TS_RM_ASSIGN_TYPE(ZELKOR_ENUMERATOR) };
// Four rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsRMAssignTypeRows;

// The second case builds on the first: Evolution makes data, Randomizer takes data made before and
// varies them. A Randomizer case therefore needs a finished result to start from.
#define ZELKOR_TS_RM_CASE_TYPE(X)                                                                                      \
  X(1, Evolution, "Evolution", "Evo", 10, "Generating artificial data using evolutionary algorithm")                   \
  X(2, Randomizer, "Randomizer", "Rnd", 20, "Randomization of previously generated data using evolution algorithm")
// Random of RMDiversityType, Random of RMAssignType and Randomizer here are three different codes,
// for the values of an individual, for one column and for the whole case.
enum class RMCaseType : int32_t { ZELKOR_TS_RM_CASE_TYPE(ZELKOR_ENUMERATOR) };
// Two rows in the order of ID and Ord. The ShortName "Rnd" is also that of Random in the diversity
// list, so it identifies a row just within its own list.
extern const std::span<const BuiltInListRow> kTsRMCaseTypeRows;

// State of one combination in a grid. The working path is NotSet, ToBeMined, Processed, Solved;
// DontCare leaves the combination out of the work. Solved is the row that says results are there.
#define ZELKOR_TS_LAQ_PATTERN_GRID_FLAG_TYPE(X)                                                                        \
  X(1, NotSet, "Not set", "Not set", 10, "Influence not set yet")                                                      \
  X(2, DontCare, "Don't care", "Don't care", 20, "Not interested in this combination")                                 \
  X(3, ToBeMined, "To be mined", "ToDo", 30, "Waiting for to be mined")                                                \
  X(4, Processed, "Being processed", "Processed", 40, "Beeing processed")                                              \
  X(5, Solved, "Solved", "Solved", 50, "Results obtained")
// Processed means work in progress, as its display name "Being processed" says, not work done; a
// test for completion has to use Solved. The IDs from 3 to 5 rise along the path, but DontCare
// with 2 lies between NotSet and ToBeMined, so "less than Solved" does not mean "still to do".
enum class LaqPatternGridFlagType : int32_t { ZELKOR_TS_LAQ_PATTERN_GRID_FLAG_TYPE(ZELKOR_ENUMERATOR) };
// Five rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsLaqPatternGridFlagTypeRows;

// Which rows a model is tested on. TrainingSet uses the same ones it was built from, which makes
// the result look better than on new data. CrossValidation with 5 folds over 100 rows builds five
// models, each from 80 rows and tested on the other 20, so each row is tested once. RandomSplit
// builds one model and tests it on the part held back.
#define ZELKOR_TS_TESTING_TYPE(X)                                                                                      \
  X(1, TrainingSet, "Use training set", "TS", 10, "Use same records as for training")                                  \
  X(2, CrossValidation, "Cross-validation", "CV", 20, "Cross-validating each of n-folds")                              \
  X(3, RandomSplit, "Random split", "PS", 30, "Random split of available data in given ration")
// CrossValidation needs a number of folds and RandomSplit a ratio, while TrainingSet needs
// neither. A random split gives another result at each run unless the random numbers start from
// the same seed.
enum class TestingType : int32_t { ZELKOR_TS_TESTING_TYPE(ZELKOR_ENUMERATOR) };
// Three rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsTestingTypeRows;

// The six kinds of task that these codes cover, fewer than the thirteen of tsTaskSubType: among
// others the action rule, tree and clustering tasks have no row here, so not each task has an ID
// in this list.
#define ZELKOR_TS_LAQ_TASK_TYPE(X)                                                                                     \
  X(1, FTDredger, "4ftDredger", "4ft", 10, "4ftDredger Task")                                                          \
  X(2, CFDredger, "CF-Dredger", "CF", 20, "CF-Dredger Task")                                                           \
  X(3, KLDredger, "KL-Dredger", "KL", 30, "KL-Dredger Task")                                                           \
  X(4, SD4ftDredger, "SD4ft-Dredger", "SD4ft", 40, "SD4ft-Dredger Task")                                               \
  X(5, SDCFDredger, "SDCF-Dredger", "SDCF", 50, "SDCF-Dredger Task")                                                   \
  X(6, SDKLDredger, "SDKL-Dredger", "SDKL", 60, "SDKL-Dredger Task")
// Equal names, other numbers than in TaskSubType: KLDredger is 3 here and 6 there, SD4ftDredger 4
// and 9, SDCFDredger 5 and 10, SDKLDredger 6 and 8. FTDredger is 1 in both, so a wrong cast would
// pass a trial with 4ft tasks and fail with the rest. Convert with a switch over the enumerators.
enum class LaqTaskType : int32_t { ZELKOR_TS_LAQ_TASK_TYPE(ZELKOR_ENUMERATOR) };
// Six rows in the order of ID and Ord. The ShortName differs from the task list as well: "SDKL"
// here, "DK" there.
extern const std::span<const BuiltInListRow> kTsLaqTaskTypeRows;

// Whether a dependency has been confirmed. NotSet means that nobody has decided yet, Unknown that
// the answer was looked at and is not known; both leave the matter open. Proven and Rejected are
// the two decisions.
#define ZELKOR_TS_MUTUAL_DEP_VALIDITY_TYPE(X)                                                                          \
  X(1, NotSet, "Not set", ".", 10, "Validity not set yet")                                                             \
  X(2, Unknown, "Unknown", "?", 1020, "Validity not know")                                                             \
  X(3, Proven, "Proven", "Prvn", 30, "Dependency proven")                                                              \
  X(4, Rejected, "Rejected", "Rjctd", 40, "Dependency was rejected")
// Code that asks for an open question has to accept NotSet and Unknown. Testing for "not Proven"
// would also take in Rejected, which is a settled case.
enum class MutualDepValidityType : int32_t { ZELKOR_TS_MUTUAL_DEP_VALIDITY_TYPE(ZELKOR_ENUMERATOR) };
// Rows are in ID order, which is not the Ord order: Unknown has 1020 and would come last, after
// Proven with 30 and Rejected with 40.
extern const std::span<const BuiltInListRow> kTsMutualDepValidityTypeRows;

// Where a dependency comes from. BackgroundKnowledge is expected to hold in other data of the same
// field too, while DataSpecific is tied to oddities of the data at hand, so carrying it over to
// another data set is not justified.
#define ZELKOR_TS_MUTUAL_DEP_SCOPE_TYPE(X)                                                                             \
  X(1, NotSet, "Not set", ".", 10, "Scope not set yet")                                                                \
  X(2, Unknown, "Unknown", "?", 1020, "Scope is unknown")                                                              \
  X(3, BackgroundKnowledge, "Background knowledge", "Bkgrnd", 30,                                                      \
    "Dependency follows from the domain background knowledge")                                                         \
  X(4, DataSpecific, "Data specific", "Data", 40, "Dependency follows from data anomalies")
// NotSet and Unknown have the same IDs, 1 and 2, as in MutualDepValidityType; 3 and 4 mean
// something else there. The scope and the validity are two separate codes: a dependency can be
// proven and still be specific to the data.
enum class MutualDepScopeType : int32_t { ZELKOR_TS_MUTUAL_DEP_SCOPE_TYPE(ZELKOR_ENUMERATOR) };
// Four rows in ID order, Unknown with the highest Ord, 1020.
extern const std::span<const BuiltInListRow> kTsMutualDepScopeTypeRows;

// Kind of influence of the row attribute on the column attribute, so swapping the two asks another
// question. The six directed rows come in three pairs for three kinds of attribute pairs:
// Influence when both attributes can increase, Frequency when the column attribute is either
// satisfied or not, and Boolean when both are truth values. If smoking being true raises the share
// of rows with a disease, that is PositiveBoolean.
#define ZELKOR_TS_MUTUAL_DEP_TYPE(X)                                                                                   \
  X(1, NotSet, "Not set", ".", 10, "Influence not set yet")                                                            \
  X(2, None, "None", "--", 1020, "No influence at all")                                                                \
  X(3, DontCare, "Don't care about influence", "x", 1030, "There maybe some influence but we don't care")              \
  X(4, Unknown, "Unknown", "?", 1040, "There could be an influence, no details are known")                             \
  X(5, SomeInfluence, "Some influence", "Some", 50, "There is some influence but not examined in detail")              \
  X(6, PositiveInfluence, "Positive influence", "Pos", 60,                                                             \
    "If the row attribute increases then the column attribute increases too")                                          \
  X(7, NegativeInfluence, "Negative influence", "Neg", 70,                                                             \
    "If the row attribute increases then the column attribute decreases")                                              \
  X(8, PositiveFrequency, "Positive frequency", "FreqPos", 80,                                                         \
    "If the row attribute increases then the relative frequency of objects satisfying column attribute increases")     \
  X(9, NegativeFrequency, "Negative frequency", "FreqNeg", 90,                                                         \
    "If the row attribute increases then the relative frequency of objects satisfying column attribute decreases")     \
  X(10, PositiveBoolean, "Positive boolean", "BoolPos", 100,                                                           \
    "If truthfulness of the row attribute increases then relative frequency of true values of column attribute "       \
    "increases too")                                                                                                   \
  X(11, NegativeBoolean, "Negative boolean", "BoolNeg", 110,                                                           \
    "If truthfulness of the row attribute increases then relative frequency of true values of column attribute "       \
    "decreases")                                                                                                       \
  X(12, Functional, "Functional", "Func", 120, "There is a strong function-like dependency")
// Four rows state no direction and mean different things: NotSet is undecided, None asserts that
// there is no influence, DontCare leaves it aside, and Unknown admits one without details.
// Treating None like NotSet would lose a finding. In the pairs the negative row has the ID of the
// positive one plus one (6 and 7, 8 and 9, 10 and 11), but Functional, 12, has no partner, so
// arithmetic on the IDs is no general way to reverse a direction.
enum class MutualDepType : int32_t { ZELKOR_TS_MUTUAL_DEP_TYPE(ZELKOR_ENUMERATOR) };
// Twelve rows in ID order. By Ord, None, DontCare and Unknown (1020 to 1040) would follow
// Functional with 120.
extern const std::span<const BuiltInListRow> kTsMutualDepTypeRows;

// Which part of a task a mapping fills. The first five rows take attributes and name cedents,
// while Quantifier and Filter take something else, so code that expects an attribute has to leave
// out the last two. FirstSet and SecondSet apply to tasks that compare two sets.
#define ZELKOR_TS_LAQ_MAP_TYPE(X)                                                                                      \
  X(1, Antecedent, "Antecedent", "ANT", 10, "Mapping attributes to antecedent")                                        \
  X(2, Succedent, "Succedent", "SUC", 20, "Mapping attributes to succedent")                                           \
  X(3, Condition, "Condition", "CON", 30, "Mapping attributes to condition")                                           \
  X(4, FirstSet, "FirstSet", "SD1", 40, "Mapping attributes to the firstset")                                          \
  X(5, SecondSet, "SecondSet", "SD2", 50, "Mapping attributes to the secondset")                                       \
  X(6, Quantifier, "Quantifier", "QUANT", 60, "Mapping of quantifier")                                                 \
  X(7, Filter, "Filter", "FILT", 70, "Mapping of filtering")
// Not interchangeable with CedentType: ID 2 is Succedent here and Antecedent there, and Quantifier
// and Filter are no cedents at all, though their numbers 6 and 7 exist in that enum.
enum class LaqMapType : int32_t { ZELKOR_TS_LAQ_MAP_TYPE(ZELKOR_ENUMERATOR) };
// Seven rows in the order of ID and Ord.
extern const std::span<const BuiltInListRow> kTsLaqMapTypeRows;

// Knowledge base

extern const std::span<const BuiltInListRow> kTsMecatTypeRows;

// Adding a row here needs a change in the source alone, whereas a row of an X list also adds an
// enumerator, and each switch over that enum may need a new branch.
extern const std::span<const BuiltInListRow> kTsMelevTypeRows;

// The KeyName of a row in a plain table is not turned into an identifier, so the compiler doesn't
// notice if two rows share one; in an X list the second enumerator would be an error. Two equal
// IDs go unnoticed in both forms.
extern const std::span<const BuiltInListRow> kTsMetribValueTypeRows;

// The last of the lists without an enum. The macro for the enumerators ends right after it, so a
// new enum made from an X list has to be placed above that point.
extern const std::span<const BuiltInListRow> kTsMetribVariabilityTypeRows;
#undef ZELKOR_ENUMERATOR

// Forty-one entries, one for each row of kTsQuantifierTypeRows, with an empty string where a
// quantifier has no parameters. X is given the captions as its seventh argument, so a new
// quantifier without parameters still needs "" at the end of its line.
extern const std::span<const BuiltInQuantifierTypeParams> kTsQuantifierTypeUsedParams;
// Five entries, TRUE for the IDs 1, 2 and 5 and FALSE for 3 and 4. Both values must be present,
// because a FALSE entry still says how a new row is created.
extern const std::span<const BuiltInValueSubTypeCardinal> kTsValueSubTypeCardinal;
// Two entries: ID 1 with "<" and ">", ID 2 with "(" and ")". The signs are the seventh and eighth
// arguments of the X line, left before right; exchanging them would still compile and would write
// borders the wrong way round.
extern const std::span<const BuiltInBracketTypeBrackets> kTsBracketTypeBrackets;

} // namespace zelkor
