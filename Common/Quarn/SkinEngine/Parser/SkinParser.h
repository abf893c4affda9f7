#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Quarn/Core/Command.h"
#include "Quarn/Math/Function.h"
#include "Quarn/SkinEngine/Parser/DefineParser.h"
#include "Quarn/SkinEngine/Parser/LoadBudget.h"
#include "Quarn/SkinEngine/Parser/SkinFileReader.h"
#include "Quarn/SkinEngine/Parser/TemplateParser.h"

namespace Quarn::SkinEngine {

/// The file under the folder, with normalised separators. An absolute file name is appended like any other.
Core::CCharString JoinSkinPath(const char* folder, const char* file);

/// Hashes and compares the texts that are keys without copying a text looked up.
struct SStringKey : std::hash<std::string_view> {
    using is_transparent = void;
};
template <class Value>
using StringMap = std::unordered_map<std::string, Value, SStringKey, std::equal_to<>>;

/// What a skin parser has read of a folder.
struct SFolderListing {
    std::unordered_set<std::string> plainNames;  ///< of its files and folders, long and short, lowered
    bool hasOtherNames = false;                  ///< ones that the system may match to a plain name, or unread
    /// What the system answered for plain names that are not among them, lowered: it may search the whole folder.
    std::unordered_map<std::string, bool> askedNames;
    std::size_t listedCount = 0;  ///< of the names that the system listed
};

/// Reads skin and model files, expands their includes, variables, definitions, templates and repeats, and hands every
/// other element to the handlers registered for its tag. [one thread at a time]
///
/// Handlers and the root element's name outlast a parse; nothing that a file defines does, nor do the variables.
class CSkinParser : public IParserElementHandler {
public:
    using Attributes = Containers::IConstNamedAttributes;
    using OpenHandler = Core::TIArgReturnCommand<bool, const Attributes&>;
    using CloseHandler = Core::TIReturnCommand<bool>;
    /// Pieces that are joined without a separator, such as {"image", "_hover"}.
    using NameParts = std::vector<const char*>;
    using FoundPath = std::optional<Core::CCharString>;

    /// What another parser needs to replay recorded content as if it stood in the same file.
    struct CPublicState : Serialization::ISerializable {
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

        Core::CCharString rootFolder;  ///< of the top-level file; the base of every path in a skin
        Core::CCharString currentFile;
    };

    /// The log is borrowed and may be null.
    explicit CSkinParser(Core::IMessageLog* log);
    CSkinParser(const CSkinParser&) = delete;
    CSkinParser& operator=(const CSkinParser&) = delete;
    /// Stops being the load of its thread, if it still is one that a crash broke off.
    ~CSkinParser() override;

    /// The parser whose load runs on this thread, as `CLoadBudgetScope` sets it; null outside a load. [this thread]
    static CSkinParser*& ThreadLoad();
    /// How many times parsers have listed a folder, on any thread, for tests that show what a load asks the system.
    static int CountFolderListings();

    /// True when every file could be read and no element failed. Reading goes on after a failed element, but not
    /// after the load has spent its budget. A load in several passes goes on from the `spent` units of those before:
    /// its budget covers them all.
    bool ParseFile(const char* path, std::uint64_t spent = 0);
    /// What the last load that ended spent of its budget, those it went on from included; 0 before any.
    std::uint64_t GetLastLoadSpent() const { return m_lastLoadSpent; }

    /// The budget of the load that runs, or the one lent; null when there is neither. It lives until the load ends.
    CLoadBudget* GetLoadBudget() { return m_budget; }
    /// For a parser that replays content for another's load: its replays spend `budget` until it is lent null. A
    /// parser's own load spends its own budget.
    void LendLoadBudget(CLoadBudget* budget) {
        m_lentBudget = budget;
        m_budget = m_ownBudget ? &*m_ownBudget : budget;
    }
    /// For a handler: spends `units` of the load's budget on work that `cause` names, such as "building widgets", for
    /// the element being read. False once the budget is spent: the handler then fails and does no more, and the error
    /// is logged. True when there is no budget.
    bool SpendOnLoad(std::uint64_t units, const char* cause);

    /// For a handler: the function of `variable` ("x" when null) that the formula `text` describes, or null when it
    /// describes none, and the value of a constant formula. Building a formula costs the load what the formula
    /// builder takes; a load builds each text once and hands on copies of what it built.
    std::unique_ptr<Math::IFunction> BuildFunction(const char* text, const char* variable);
    std::optional<float> EvaluateConstant(const char* text);
    /// For a handler that builds a formula by other means: spends what building one takes.
    bool SpendOnFormula(const char* text, std::uint64_t units = CLoadBudget::kFormulaCost);

    /// Replaces the tag's earlier handler; false for a null tag. A close handler runs whenever its element's open
    /// reached the handlers, even if that failed. A handler must copy what it keeps of the attributes.
    bool SetOpenElementHandler(const char* tag, std::unique_ptr<OpenHandler> handler);
    bool SetCloseElementHandler(const char* tag, std::unique_ptr<CloseHandler> handler);
    bool SetOpenElementHandler(const char* tag, std::predicate<const Attributes&> auto handler) {
        return SetOpenElementHandler(tag, Core::MakeArgReturnCommand<const Attributes&>(std::move(handler)));
    }
    bool SetCloseElementHandler(const char* tag, std::predicate auto handler) {
        return SetCloseElementHandler(tag, Core::MakeReturnCommand(std::move(handler)));
    }
    void ClearElementHandlers();
    void RegisterPreprocessorElements();
    /// Leaves only the preprocessor's handlers.
    void ResetElementHandlers();

    /// The first element of a parse must have this name, and no other may. Empty allows any.
    void SetRootElementName(const char* name) { m_rootElementName = name; }
    void SetVariable(const char* name, const char* value) { m_variables.SetValue(name, value); }

    const char* GetRootFolder() const { return m_state.rootFolder.GetString(); }
    /// The element being read, or the one whose replay runs, as an error names it: "the REPEAT at line 3 of skin.xml".
    Core::CCharString DescribeSource() const;
    /// Name and line are those of the file being read; replayed elements change neither.
    const char* GetCurrentElementName() const { return m_position.elementName.GetString(); }
    int GetCurrentLine() const { return m_position.line; }
    CPublicState& GetPublicState() { return m_state; }

    /// For an open handler: the element's content is recorded, with variables and templates expanded, instead of being
    /// handled. A copy of `saved` is kept for `StopRecording`. Does nothing while a recording runs.
    void StartRecording(const Attributes* saved = nullptr);
    /// For the matching close handler. Null when no recording runs. `saved` receives the kept attributes.
    std::unique_ptr<IParsedTemplate> StopRecording(Containers::CNamedAttributes* saved = nullptr);
    bool IsRecording() const { return m_recorder.IsRecording(); }
    /// Dispatches recorded content with the attributes as its variables. False when expansion has run away or the
    /// load's budget is spent.
    bool Replay(IParsedTemplate& content, const Attributes& attributes);

    bool OnElementOpen(const char* name, Containers::INamedAttributes& attributes) override;
    bool OnElementClose(const char* name) override;
    /// What is left of the load's budget.
    std::uint64_t GetSubstitutionRoom() const override;
    void OnSubstitutionOverflow() override;

    /// Lists each folder once, and remembers the names until the next parse begins: a skin asks for many files that
    /// it does not have, and the system may search the whole folder for each of them. Whatever the listing cannot
    /// answer as the system would goes to the system.
    bool FileExists(const char* path);
    /// The spelling under which the load first named the file that `path` opens, so that what is kept by path is kept
    /// once however a skin spells it; `path` itself when it opens nothing. Forgotten when the next parse begins.
    Core::CCharString GetFirstSpelling(const char* path);
    /// True the first time that the load asks with `key`, which names a picture as the picture cache keeps it, such as
    /// the first spelling of its file: the load pays for what a picture holds once, however many widgets share it.
    /// Forgotten when the next parse begins.
    bool IsNewPictureOfLoad(std::string key);
    /// The attribute as a path under the root folder, whether or not the file exists; nothing when it is absent.
    FoundPath GetFileAttribute(const Attributes& attributes, const char* name) const;
    FoundPath GetJoinedFileAttribute(const NameParts& parts, const Attributes& attributes) const;
    /// An existing file named by the attribute of the most leading parts, with the other parts put before its
    /// extension: for {"image", "_on"} and image="a.png", the file of "image_on", else "a_on.png".
    FoundPath FindDerivedFile(const Attributes& attributes, const NameParts& parts);
    /// The attribute of all parts, else a derived file of ever fewer parts.
    FoundPath GetFileAttributeOrDerived(const NameParts& parts, const Attributes& attributes);
    /// The same with suffixes after the parts, of which the leading ones are dropped first; the last always stays.
    FoundPath GetSuffixedFileAttribute(const Attributes& attributes, const NameParts& parts, const NameParts& suffixes);

private:
    using PartsView = std::span<const char* const>;

    /// `FindDerivedFile` of the parts `leading` followed by `trailing`.
    FoundPath FindDerivedFileOf(const Attributes& attributes, PartsView leading, PartsView trailing);
    /// `GetJoinedFileAttribute` of the parts `leading` followed by `trailing`.
    FoundPath GetJoinedFileAttributeOf(const Attributes& attributes, PartsView leading, PartsView trailing) const;
    /// Spells the parts from `first` to `end` of `leading` followed by `trailing` into `m_triedName`.
    void SpellParts(PartsView leading, PartsView trailing, std::size_t first, std::size_t end) const;
    /// `JoinSkinPath` of the root folder and `file`, from the last one joined when both are the same.
    const std::string& JoinToRoot(const char* file) const;

    /// How an element's open was dispatched, which alone decides what its close does.
    struct SOpenElement {
        enum class ERoute { Ignored, Recorded, Instantiated, Handled };

        ERoute route = ERoute::Ignored;
        Core::CCharString name = {};                             ///< with definitions resolved
        int line = 0;                                            ///< where its file opened it
        CTemplateParser* recorder = nullptr;                     ///< when recorded
        std::unique_ptr<IParsedTemplateInstance> instance = {};  ///< when instantiated
    };

    struct SRepeat {
        int count = 0;
        int start = 0;
        Core::CCharString indexList;
        Core::CCharString indexName;
    };

    struct SLocalVariable {
        int depth;
        Core::CCharString name;
    };

    enum class EDefinitionMode { None, Define, Undefine };

    /// The element of a file on whose account the work is done: replays and included files work for the element that
    /// started them.
    struct SSourceElement {
        Core::CCharString name;
        int line = 0;
        const char* file = nullptr;  ///< as the log names it; null outside a file
    };

    /// Counts a replay while it lives.
    class CReplay {
    public:
        explicit CReplay(CSkinParser& parser) : m_parser(parser) { ++m_parser.m_replays; }
        CReplay(const CReplay&) = delete;
        ~CReplay() { --m_parser.m_replays; }

    private:
        CSkinParser& m_parser;
    };

    /// Ends the parse and the load, whichever way the parse is left. [the parser's thread]
    class CLoadEnd {
    public:
        explicit CLoadEnd(CSkinParser& parser) : m_parser(parser) {}
        CLoadEnd(const CLoadEnd&) = delete;
        ~CLoadEnd() { m_parser.EndLoad(); }

    private:
        CSkinParser& m_parser;
    };

    void BeginParse(const char* path);
    void EndParse();
    /// Also gives the budget back to the lent one.
    void EndLoad();
    /// Reads the file; an included one (`isIncluded`) that the load has read already is handed on again instead.
    bool ParseXMLFile(const Core::CCharString& path, bool isIncluded = false);
    /// Hands on what reading a file delivered, as the reader did; false where the reader would have stopped.
    bool HandOnAgain(const SReadFile& read);
    /// Spends on keeping what reading a file delivered, for as long as the load lasts.
    bool ChargeKeeping(const SReadFile& read);
    bool Charge(std::uint64_t units, const char* cause);
    /// For work that would take more than is left.
    bool SpendTheRest(const char* cause);
    bool ChargeElement(const char* name, const Attributes& attributes);
    /// Substitutes the variables, within the load's budget.
    bool ExpandVariables(Containers::INamedAttributes& attributes);
    struct SFileIdentity {
        std::string key;
        std::uint64_t size = 0;  ///< in bytes
    };
    /// Of what the system opens for the path: the same however the path spells it. None when nothing opens.
    static std::optional<SFileIdentity> IdentifyFile(std::string_view path);
    /// The same key for every spelling of a folder, or of a file that does not exist, that the system takes for the
    /// same one. Keys of folders are kept until the next parse begins.
    const std::string& GetFolderKey(std::string_view folder);
    /// What the folder holds, as the system names its files in `codePage`; listed once a parse, however spelled.
    SFolderListing& GetListing(std::string_view folder, unsigned codePage);
    /// The parser whose listings of folders and first spellings of files this one uses: the load's, which the parsers
    /// of the items that it builds share, so that a folder is listed once a load however many items name it; outside
    /// a load, this one. [the parser's thread]
    CSkinParser& GetFilesKnower();
    std::string GetMissingFileKey(std::string_view path);
    void NoteSource(const char* name, int line);
    void AbandonOpenElements(std::size_t keptCount, int depth);

    bool DispatchOpen(SOpenElement& element, Containers::INamedAttributes& attributes);
    bool Record(CTemplateParser& recorder, SOpenElement& element, const Attributes& attributes);
    bool ChangeDefinition(const char* name, Containers::INamedAttributes& attributes);
    bool CheckRootRule(const Core::CCharString& name);
    bool ResolveDefinitions(Core::CCharString& name, Containers::INamedAttributes& attributes);
    bool Instantiate(IParsedTemplate& body, SOpenElement& element, const Attributes& attributes);
    bool RunOpenHandler(SOpenElement& element, const Attributes& attributes);
    bool RunCloseHandler(const Core::CCharString& name);
    void LeaveLevel();
    void PopScopes();

    bool OnIncludeOpen(const Attributes& attributes);
    bool OnIncludeOnceOpen(const Attributes& attributes);
    bool OnDefineOpen(const Attributes& attributes);
    bool OnUndefineOpen(const Attributes& attributes);
    bool OnDefineClose();
    /// Both elements end the one definition mode in the same way.
    bool OnUndefineClose() { return OnDefineClose(); }
    bool OnTemplateOpen(const Attributes& attributes);
    bool OnTemplateClose();
    bool OnVariableOpen(const Attributes& attributes);
    bool OnLocalVariableOpen(const Attributes& attributes);
    bool OnRepeatOpen(const Attributes& attributes);
    bool OnRepeatClose();
    bool OnScriptOpen(const Attributes& attributes);
    bool ReadIntOrFormula(const Attributes& attributes, const char* name, int& value);

    CParseLog m_log;
    std::unordered_map<Core::CCharString, std::unique_ptr<OpenHandler>> m_openHandlers;
    std::unordered_map<Core::CCharString, std::unique_ptr<CloseHandler>> m_closeHandlers;
    Core::CCharString m_rootElementName;

    CPublicState m_state;
    SReadPosition m_position;
    /// Used on the parser's thread, and by the parsers of the items of its load (`GetFilesKnower`), keyed by the
    /// folder's key (`GetFolderKey`), so that a folder is listed once however a skin spells it; cleared when a parse
    /// begins, so a file that appears or goes during a parse is seen at the next one.
    std::unordered_map<std::string, SFolderListing> m_folders;
    std::unordered_map<std::string, std::string> m_folderKeys;      ///< by the folder as it is asked for
    std::unordered_map<std::string, std::string> m_fullFolderKeys;  ///< by the full path of a folder of plain names
    /// By the full paths of those of plain names, and by the keys (`IdentifyFile`) of the others.
    std::unordered_map<std::string, Core::CCharString> m_firstSpellings;
    /// Shortcuts of `FileExists` and `GetFirstSpelling` for the spellings asked for already, on the same thread and
    /// keyed by the spelling exactly: the listing of the folder, and the first spelling of a file of plain names with
    /// its full path. They point into the maps above and go stale with them, when a parse begins.
    StringMap<SFolderListing*> m_listingsBySpelling;
    StringMap<const Core::CCharString*> m_firstSpellingsBySpelling;
    /// The last path that `JoinToRoot` made, with the root folder and the file it was made of: the attributes of a
    /// widget's pictures are asked for many times over. Used on the parser's thread only, keyed by both texts exactly,
    /// so it cannot go stale: another root folder or file makes it again.
    struct SJoinedPath {
        std::string folder;
        std::string file;
        std::string path;
    };
    mutable SJoinedPath m_lastJoined;
    /// Room for the names and paths that the lookups of pictures try, kept between them. [the parser's thread]
    mutable std::string m_triedName;
    std::string m_triedPath;
    std::string m_loweredName;
    /// Missing files that the load has reported, by their keys: however often and however spelled a skin asks for one,
    /// it is told once.
    std::unordered_set<std::string> m_reportedMissing;
    std::unordered_set<std::string> m_loadPictures;  ///< `IsNewPictureOfLoad`
    /// A cache of included files: what reading each delivered, when the reader told nothing about it, to be handed on
    /// again at the next INCLUDE of the file instead of reading it again. Used on the load's thread only, by its parser
    /// and those of its items (`GetFilesKnower`), and only while the load runs. Keyed by the path that the INCLUDE
    /// names, joined to the root folder and normalised, exactly. It goes stale when the load ends: it is emptied when a
    /// parse begins and when its load ends, so a file changed during a load is handed on as the load first read it.
    StringMap<std::shared_ptr<const SReadFile>> m_readFiles;
    /// Caches of the formulas that the load built (`BuildFunction`, `EvaluateConstant`), null or none where one
    /// describes nothing. Used on the load's thread only, by its parser and those of its items (`GetFilesKnower`),
    /// and only while the load runs. Keyed by the formula's text exactly, after the name of the function's variable
    /// and a null; what a text builds depends on nothing else, and they are emptied with the cache of files.
    StringMap<std::unique_ptr<Math::IFunction>> m_builtFunctions;
    StringMap<std::optional<float>> m_builtConstants;
    std::set<Core::CCharString> m_includedOnce;
    bool m_ok = true;
    bool m_isRootSeen = false;
    std::optional<CLoadBudget> m_ownBudget;  ///< while a load runs
    CLoadBudget* m_lentBudget = nullptr;
    CLoadBudget* m_budget = nullptr;  ///< the own or the lent one
    std::uint64_t m_lastLoadSpent = 0;
    SSourceElement m_source;
    int m_replays = 0;  ///< running; an element delivered while none runs comes from a file

    CDefineParser m_definitions;
    EDefinitionMode m_definitionMode = EDefinitionMode::None;
    CTemplateParser m_templateParser;
    CTemplateParser m_repeatParser;
    SRepeat m_repeat;
    CTemplateParser m_recorder;
    Containers::CNamedAttributes m_savedAttributes;

    Containers::CNamedAttributes m_variables;
    std::vector<SLocalVariable> m_locals;
    int m_depth = 0;                           ///< handled elements and replays; local variables end with their level
    std::vector<SOpenElement> m_openElements;  // after the templates, which its instances borrow
};

}  // namespace Quarn::SkinEngine
