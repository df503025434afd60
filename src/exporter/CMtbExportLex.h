// The template export engine: one object per export holds what a template
// can reach (registered objects and arrays, system parameters), precompiles
// the template into a node tree (resolving System tags and reading every
// include), renders the tree into an output buffer, and runs the alias pass
// over the output. Errors are written as a line into the output, logged and
// shown unless Quiet; the failing operation returns false.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/DateTime.h"
#include "exporter/CMtbTemplateIncludeArray.h"
#include "exporter/CTextAliasMap.h"
#include "exporter/CTextLongMap.h"
#include "model/CQZObject.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/CTagQZObjectMap.h"

namespace zelkor {

class CGenerovaniInfoDlgObal;
class CMtbExpLexNode;
class CMtbExpLexNodeGroup;
class COutputASCII;
class CQZMetabase;
class GenerationProgress;
struct TemplateFileIndex;

// The lines one precompilation walks: the lines of a template file, or the
// body of a block as a window on them (the trimmed rest of the opening
// line, the file's lines in between without comment lines, the trimmed
// text before the end tag). A window copies no text, so nested blocks take
// no more memory than their file.
class TemplateLines {
public:
  // Every line of the indexed file.
  explicit TemplateLines(const TemplateFileIndex& file);

  size_t size() const;
  std::string_view operator[](size_t index) const;
  const TemplateFileIndex& File() const { return *m_file; }
  // Whether the entry is a line of the file as it stands, not a piece.
  bool IsWholeLine(size_t index) const;
  // The file's line of a whole-line entry, and the entry of such a line.
  size_t FileLine(size_t index) const;
  // The file's line that the entry, whole or a piece, comes from.
  size_t SourceLine(size_t index) const;
  size_t EntryOf(size_t fileLine) const;
  // The last whole-line entry; size() when there is none.
  size_t LastWholeLine() const;
  // The body of a block that opens at the position in the entry `open`
  // (dropped: the entry is a comment line) and ends at the end tag that
  // starts at `tagStart` in the entry `close`.
  TemplateLines Body(size_t open, size_t openPosition, bool openDropped, size_t close, size_t tagStart) const;

private:
  size_t WholeLineCount() const;

  const TemplateFileIndex* m_file;
  bool m_whole = true;
  std::string_view m_first; // when m_hasFirst
  size_t m_firstLine = 0;   // the file's line it comes from
  bool m_hasFirst = false;
  size_t m_keptBegin = 0; // the whole lines: positions in the file's non-comment lines
  size_t m_keptEnd = 0;
  std::string_view m_last; // when m_hasLast
  size_t m_lastLine = 0;
  bool m_hasLast = false;
};

class CMtbExportLex : public CQZObject {
public:
  // The tag types of the language and their numbers.
  enum TagType : int32_t { System = 1, MB = 2, Loop = 3, EndLoop = 4, IFF = 5, EndIFF = 6, Include = 7 };

  static constexpr std::string_view kTagStart = "<?QZ:";
  static constexpr std::string_view kTagEnd = "?>";
  static constexpr char kFieldSeparator = ':';
  static constexpr std::string_view kCommentMarker = "//";
  static constexpr std::string_view kNegation = "Not";
  static constexpr std::string_view kCountSuffix = "#Count";
  static constexpr std::string_view kLastRefPrefix = "LastRef";

  // The state all nodes share while one export renders.
  struct RenderState {
    std::string currentLine;
    int32_t groupDepth = 0;     // groups being rendered, the root included
    int32_t recursionDepth = 0; // recursive references being rendered
    int32_t nodeSequence = 1;   // the number of the next node
  };

  // The item index of an index loop (a loop over an array without item
  // objects), registered in the loop-index map while its body renders.
  struct LoopIndex : CQZObject {
    explicit LoopIndex(int32_t index) : index(index) {}
    int32_t index;
  };

  CMtbExportLex();
  ~CMtbExportLex() override;

  // The seven tag types and the system parameters. Always true.
  bool InitSystemParams();
  // Registers the root's global arrays for a survey of the metabase.
  void InitTopLevelArrays(CQZMetabase& root);

  CTagQZObjectMap& GetObjectMap() { return m_objectMap; }
  CTagQZObjectArrayMap& GetObjectArrayMap() { return m_objectArrayMap; }
  CTagQZObjectMap& GetLoopIndexMap() { return m_loopIndexMap; }
  const CMtbTemplateIncludeArray& GetIncludeCache() const { return m_includes; }
  RenderState& GetRenderState() { return m_renderState; }

  // XML-escape inserted values ("NoEscapeSeq" clears it).
  void SetEscape(bool escape) { m_escape = escape; }
  // Encode accented letters of inserted values ("NoEscapeSeqUnicode" clears it).
  void SetAccents(bool accents) { m_accents = accents; }
  // The progress dialog to show and to ask for a user break; none: neither.
  void SetProgress(GenerationProgress* progress) { m_progress = progress; }
  // The pause between attempts to read the template; empty: a real sleep.
  void SetPause(std::function<void(uint32_t ms)> pause) { m_pause = std::move(pause); }
  // The clock of the "DateTime" parameter.
  void SetClock(std::function<SDateTime()> now) { m_now = std::move(now); }

  // The whole export of the template into the output. False after a
  // reported error; what was written before it stays in the output.
  [[nodiscard]] bool Export(COutputASCII& output, std::string_view templatePath);
  // The last Export read its template: false when the template could not
  // be read, so that the output holds no more than the error's line.
  bool TemplateWasRead() const { return m_templateRead; }
  // The alias pass: replaces, pair by pair in file order, every occurrence
  // of a text in every output line. False, reported, when the alias file
  // cannot be read or is larger than a template file may be, and when a
  // pair would make the output grow past the bound of BoundedReplacement;
  // the pairs before it stay applied, and the message line is added.
  [[nodiscard]] bool InsertEscapeSequences(COutputASCII& output, std::string_view aliasPath);

  // Precompiler. Each returns false after an error it has reported.
  // Blocks and includes nest at most this deep: rendering and freeing the
  // node tree recurse once per level.
  static constexpr int32_t kMaxBlockDepth = 1000;

  [[nodiscard]] bool PrecompileTemplate(COutputASCII& output, std::string_view templatePath,
                                        const std::vector<std::string>& lines, CMtbExpLexNodeGroup& root);
  [[nodiscard]] bool Precompile(COutputASCII& output, const TemplateLines& lines, CMtbExpLexNode& parent,
                                CGenerovaniInfoDlgObal* step, bool topLevel);
  // The body of the block that starts at the position, up to the end tag of
  // the type with the name; moves index and position past it. False when
  // the lines run out or a tag in between does not read. Lines of the file
  // that hold neither such an end tag nor an unreadable tag are passed over
  // by the file's index, unscanned.
  [[nodiscard]] bool FindBlockEnd(TemplateLines& body, std::string_view name, int32_t endType,
                                  const TemplateLines& lines, size_t& index, size_t& position) const;
  // Tag scanning; false with the error text in `body` or `field`.
  [[nodiscard]] static bool ExtractTag(std::string& body, std::string_view line, size_t& position);
  [[nodiscard]] bool ReadTagType(int32_t& type, std::string_view body, size_t& bodyPosition) const;
  [[nodiscard]] static bool ReadTagField(std::string& field, std::string_view body, size_t& bodyPosition);
  [[nodiscard]] static bool FindTagStart(std::string_view line, size_t& position);
  static bool IsCommentLine(std::string_view text);
  // Prepares a value for insertion: ">÷<" becomes ">:<", then the escapes
  // of the switches.
  void PrepareValue(std::string& value) const;
  void ReportPrecompileError(std::string_view message, COutputASCII& output, std::string_view line,
                             size_t position, size_t lineIndex) const;

  // Names.
  // False with "Unknown system parameter" for an unknown name.
  bool GetSystemParam(std::string& value, std::string_view name) const;
  // The lines of the include file, read once per resolved path; false when
  // it cannot be read.
  [[nodiscard]] bool LoadInclude(std::string_view includeName, const std::vector<std::string>*& lines);
  // The value of a template name; false when it does not resolve (the
  // value may then hold an object's own message).
  bool EvaluateParam(std::string& value, std::string_view name);
  // The array (null for an index loop) and item count of a loop name.
  bool FindLoopArray(TagArray*& array, int32_t& count, std::string_view name);
  bool EvaluateCondition(bool& match, std::string_view name, std::string_view value);
  static std::string ParentPath(std::string_view name);
  static std::string RestOfName(std::string_view name, std::string_view prefix);

private:
  struct Cursor;
  struct NameHit {
    std::string candidate;
    bool isObject = false; // an object hit, else an array hit
    CQZObject* object = nullptr;
    TagArray* array = nullptr;
  };

  // The longest registered prefix of the name, objects before arrays.
  bool FindRegisteredPrefix(NameHit& hit, std::string_view name) const;
  bool EvaluateCount(std::string& value, std::string_view name);
  bool ReadTemplate(COutputASCII& output, std::string_view templatePath, std::vector<std::string>& lines);
  bool IsUserBreak(CGenerovaniInfoDlgObal* step) const;
  [[nodiscard]] bool PrecompileTags(COutputASCII& output, Cursor& cursor, CMtbExpLexNode& parent,
                                    CGenerovaniInfoDlgObal* step);
  [[nodiscard]] bool PrecompileTag(COutputASCII& output, Cursor& cursor, CMtbExpLexNode& parent,
                                   CGenerovaniInfoDlgObal* step, int32_t type, std::string_view body,
                                   size_t& bodyPosition);
  [[nodiscard]] bool PrecompileBlock(COutputASCII& output, Cursor& cursor, CMtbExpLexNode& parent,
                                     CGenerovaniInfoDlgObal* step, int32_t type, std::string_view body,
                                     size_t& bodyPosition);
  [[nodiscard]] bool PrecompileInclude(COutputASCII& output, Cursor& cursor, CMtbExpLexNode& parent,
                                       CGenerovaniInfoDlgObal* step, std::string_view body, size_t& bodyPosition);
  void Reposition(Cursor& cursor) const;
  // The index of the file's lines, made at its first use in this
  // precompilation.
  const TemplateFileIndex& FileIndex(const std::vector<std::string>& lines);
  // The entry where the block search from the whole line `index` must look
  // next: the first line that holds an end tag of the name or a tag that
  // does not read, else the first entry after the whole lines.
  static size_t NextBlockStop(const TemplateLines& lines, size_t index, std::string_view name, int32_t endType);
  // The position in the entry from which the block search must scan: the
  // first tag from `position` on that ends the block or does not read; the
  // entry's end when there is none.
  static size_t SkipToBlockStop(const TemplateLines& lines, size_t index, size_t position, std::string_view name,
                                int32_t endType);
  void ReportError(std::string_view text, COutputASCII& output) const;

  std::string m_templatePath;
  CTagQZObjectMap m_objectMap{"MtbExport.TagQZObjectMap"};
  CTagQZObjectArrayMap m_objectArrayMap{"MtbExport.TagQZObjectArrayMap"};
  CTagQZObjectMap m_loopIndexMap{"MtbExport.TagLoopIndexMap"};
  CTextAliasMap m_systemParams{"MtbExport.SystemParamMap"};
  CTextLongMap m_tagTypes{"MtbExport.TagTypeMap"};
  CMtbTemplateIncludeArray m_includes;
  bool m_escape = true;
  bool m_accents = true;
  GenerationProgress* m_progress = nullptr;
  std::function<void(uint32_t ms)> m_pause;
  std::function<SDateTime()> m_now = &GetCurrentDateTime;
  RenderState m_renderState;
  std::vector<std::unique_ptr<TemplateFileIndex>> m_fileIndexes;
  int32_t m_blockDepth = 0;
  bool m_templateRead = false;
};

} // namespace zelkor
