/*
 * Turns the elements of skin files into calls of the registered handlers, working through
 * definitions, variables, templates and recordings on the way. Elements arrive from the reader,
 * from a kept reading or from a replayed template, and OnElementOpen passes them to DispatchOpen,
 * which notes on the element the route it took. The element then waits on the m_openElements
 * stack, so that OnElementClose can finish it by the same route. Work is charged to m_budget where
 * there is one, and a refused charge makes the nested calls unwind with false, while m_ok gathers
 * failures across the whole parse. ParseFile sets up the budget before BeginParse resets the
 * state, and EndLoad later drops what belonged to the load.
 */
#include "Quarn/SkinEngine/Parser/SkinParser.h"

#include <algorithm>

#include "Quarn/Core/FilePath.h"
#include "Quarn/Core/Text.h"
#include "Quarn/Serialization/DataStream.h"
#include "Quarn/SkinEngine/Formula/FormulaBuilder.h"
#include "Quarn/SkinEngine/Parser/NestingGuard.h"
#include "Quarn/SkinEngine/Parser/SkinVariables.h"

namespace Quarn::SkinEngine {

using Containers::CNamedAttributes;
using Containers::INamedAttributes;
using Core::CCharString;

namespace {

// Instantiate counts this per template body: with 256 instances active, the next is refused. The
// warning there spells the number out, so both have to change together.
constexpr int kMaxTemplateRecursion = 256;
// StartRecording and StopRecording must use the same id, as the second takes the recorded content
// out of m_recorder by it.
constexpr const char* kRecordedContentId = "RecordedContent";

}  // namespace

// The folder's result is held in a variable so that a failure to write it does not keep the file
// name from being written. DeSerialize reads the two in the same order.
bool CSkinParser::CPublicState::Serialize(Serialization::IWriteDataStream& stream) const {
    const bool hasFolder = stream.WriteString("rootFilePath", rootFolder.GetString());
    return stream.WriteString("currentFile", currentFile.GetString()) && hasFolder;
}

bool CSkinParser::CPublicState::DeSerialize(const Serialization::IReadDataStream& stream) {
    const bool hasFolder = stream.ReadString("rootFilePath", rootFolder);
    return stream.ReadString("currentFile", currentFile) && hasFolder;
}

CSkinParser::CSkinParser(Core::IMessageLog* log)
    : m_log(log),
      m_definitions(log),
      m_templateParser("TEMPLATE", "TEMPLATE_INNER_CONTENT", log),
      m_repeatParser("REPEAT", "", log) {
    RegisterPreprocessorElements();
}

// Without this the thread's pointer would outlive the parser it points to.
CSkinParser::~CSkinParser() {
    if (ThreadLoad() == this) ThreadLoad() = nullptr;
}

// Returns a reference so that callers can set the pointer as well as read it; it is null until
// someone does.
CSkinParser*& CSkinParser::ThreadLoad() {
    // Each thread's own: skins and model files are loaded on several threads at once.
    thread_local CSkinParser* load = nullptr;
    return load;
}

// A second handler for a tag replaces and destroys the first. Registering an opening handler also
// reserves the tag: ChangeDefinition refuses to define an element of that name.
bool CSkinParser::SetOpenElementHandler(const char* tag, std::unique_ptr<OpenHandler> handler) {
    if (tag) m_openHandlers[tag] = std::move(handler);
    return tag != nullptr;
}

bool CSkinParser::SetCloseElementHandler(const char* tag, std::unique_ptr<CloseHandler> handler) {
    if (tag) m_closeHandlers[tag] = std::move(handler);
    return tag != nullptr;
}

void CSkinParser::ClearElementHandlers() {
    m_openHandlers.clear();
    m_closeHandlers.clear();
}

// Clearing alone would leave the preprocessor elements to be skipped as unknown tags, so they are
// registered again.
void CSkinParser::ResetElementHandlers() {
    ClearElementHandlers();
    RegisterPreprocessorElements();
}

bool CSkinParser::ParseFile(const char* path, std::uint64_t spent) {
    // A parse that a crash broke off never ended, where the caller of a window procedure swallows the crash.
    if (m_ownBudget) EndLoad();
    // Constructed ahead of the budget, so it is destroyed on the early return below as well as
    // after the parse.
    const CLoadEnd end(*this);
    // The load's own budget takes the place of a lent one until EndLoad puts that back.
    m_budget = &m_ownBudget.emplace(m_log);
    // Not the reader's: each pass reads the files anew, within what their bytes allow it.
    if (!m_budget->SpendBesideReading(spent)) return false;
    BeginParse(path);
    return ParseXMLFile(path);
}

// The order matters: the amount spent is read before the budget is destroyed, and m_budget is
// pointed back at the lent budget so that it does not refer to the destroyed one.
void CSkinParser::EndLoad() {
    EndParse();
    if (m_ownBudget) m_lastLoadSpent = m_ownBudget->GetSpent();
    m_ownBudget.reset();
    m_readFiles.clear();
    m_builtFunctions.clear();
    m_builtConstants.clear();
    m_budget = m_lentBudget;
}

// Differs from Charge in that a refusal also marks the whole parse as failed, even if the caller
// drops the result.
bool CSkinParser::SpendOnLoad(std::uint64_t units, const char* cause) {
    const bool ok = Charge(units, cause);
    m_ok &= ok;
    return ok;
}

// Converts the units left into bytes of text, rounding down so that what fits can be paid for.
// With a limit of 1000, 900 spent and a byte cost of 3, the room is 33 bytes.
std::uint64_t CSkinParser::GetSubstitutionRoom() const {
    if (!m_budget) return IParserElementHandler::GetSubstitutionRoom();
    return m_budget->IsSpent() ? 0 : (m_budget->GetLimit() - m_budget->GetSpent()) / CLoadBudget::kTextByteCost;
}

void CSkinParser::OnSubstitutionOverflow() { m_ok &= SpendTheRest("substituting template parameters"); }

// Charges one unit more than is left, which no budget can grant: at 990 of 1000 it asks for 11.
// The minimum keeps the unsigned subtraction from wrapping when more than the limit is spent; at
// 1200 of 1000 it asks for 1.
bool CSkinParser::SpendTheRest(const char* cause) {
    return !m_budget || Charge(m_budget->GetLimit() - std::min(m_budget->GetSpent(), m_budget->GetLimit()) + 1, cause);
}

// Without a budget the work is free. The description is passed as a callable, so its text is not
// put together here for each charge.
bool CSkinParser::Charge(std::uint64_t units, const char* cause) {
    return !m_budget || m_budget->Charge(units, cause, [this] { return DescribeSource(); });
}

CCharString CSkinParser::DescribeSource() const {
    if (!m_source.file) return CCharString("the file ") + m_state.currentFile;
    return "the " + m_source.name + Core::FormatText(" at line %d of ", m_source.line) + m_source.file;
}

// Adds up the whole element before charging, so it is paid for in full or not dispatched. An
// element "a" with x="12" costs one element, one attribute and four bytes of text. Text that
// variables add later is charged by ExpandVariables.
bool CSkinParser::ChargeElement(const char* name, const Attributes& attributes) {
    std::uint64_t units = CLoadBudget::kElementCost + std::string_view(name).size() * CLoadBudget::kTextByteCost;
    attributes.ForEach([&](const char* attribute, const char* value) {
        units += CLoadBudget::kAttributeCost +
                 (std::string_view(attribute).size() + std::string_view(value).size()) * CLoadBudget::kTextByteCost;
    });
    return Charge(units, m_replays > 0 ? "replaying elements" : "handling elements");
}

// Callers skip this during a replay, so that charges made there are reported against the element
// in the file that set the replay off.
void CSkinParser::NoteSource(const char* name, int line) {
    // Into the name's own buffer: this runs at both tags of every element.
    m_source.name.Assign(name, /*allowShrink=*/false);
    m_source.line = line;
}

// The room caps the text while it is being produced, and the bytes produced are charged
// afterwards. Running out of room spends the rest of the budget, which ends the load instead of
// going on with cut-off values.
bool CSkinParser::ExpandVariables(INamedAttributes& attributes) {
    SSubstitutionRoom room{.left = GetSubstitutionRoom()};
    ExpandAttributeVariables(m_variables, attributes, &room);
    if (room.isExceeded) return SpendTheRest("substituting variables");
    return Charge(room.produced * CLoadBudget::kTextByteCost, "substituting variables");
}

// The folder, spelling and picture records are cleared here and not in EndParse, so they stay
// available between the end of one parse and the start of the next.
void CSkinParser::BeginParse(const char* path) {
    CCharString normalized = path;
    Core::NormalizePathSeparators(normalized);
    m_state.rootFolder = Core::GetFolderPart(normalized);
    m_folders.clear();
    m_folderKeys.clear();
    m_fullFolderKeys.clear();
    m_reportedMissing.clear();
    m_loadPictures.clear();
    m_readFiles.clear();
    m_builtFunctions.clear();
    m_builtConstants.clear();
    m_firstSpellings.clear();
    m_listingsBySpelling.clear();
    m_firstSpellingsBySpelling.clear();
    m_ok = true;
    m_isRootSeen = false;
}

// Open elements go first, since dropping them removes local variables from m_variables by name.
// Locals at depth 0 survive that step and go with the two clears below.
void CSkinParser::EndParse() {
    AbandonOpenElements(0, 0);
    m_definitions.Clear();
    m_templateParser.Clear();
    m_variables.Clear();
    m_locals.clear();
    m_includedOnce.clear();
    m_state.rootFolder.Empty();
}

// Reads a file, or hands on its kept reading, and then restores the position of the file around
// it. The result reflects m_ok, so an earlier failure in the same parse makes it false too.
bool CSkinParser::ParseXMLFile(const CCharString& path, bool isIncluded) {
    if (m_budget && m_budget->IsSpent()) return false;
    if (!FileExists(path.GetString())) {
        // However often the file is named, telling that it is missing asks the system again.
        if (!Charge(CLoadBudget::kMissingFileCost, "looking for files")) return m_ok = false;
        // A missing file is reported once per parse; naming it again fails without another
        // message.
        if (!m_reportedMissing.insert(GetMissingFileKey(path.GetString())).second) return false;
        return m_log.Error(path + ": file does not exist");
    }
    const CNestingGuard nesting(ENesting::File, m_log);
    if (!nesting.MayExpand()) return false;

    CCharString normalized = path;
    Core::NormalizePathSeparators(normalized);
    // A parser that replays for no load reads each file on a budget of its own.
    std::optional<CLoadBudget> ownBudget;
    CLoadBudget& budget = m_budget ? *m_budget : ownBudget.emplace(m_log);
    CSkinParser& knower = GetFilesKnower();
    // Readings are kept just for included files, and just while the knower runs a load of its own,
    // because EndLoad is what empties the map.
    const bool mayKeep = isIncluded && knower.m_ownBudget;
    std::shared_ptr<const SReadFile> kept;
    if (mayKeep) {
        // Sharing ownership keeps the reading alive while its elements are handed on, whatever
        // their handlers do to the map.
        if (const auto found = knower.m_readFiles.find(normalized.View()); found != knower.m_readFiles.end())
            kept = found->second;
    }
    std::optional<SReadFile> read;
    if (kept) {
        if (!Charge(CLoadBudget::kIncludedAgainCost, "including files again")) return false;
    } else {
        // A file counts once however it is spelled; one that cannot be opened counts nothing, and its reader fails.
        const std::optional<SFileIdentity> identity = IdentifyFile(path.GetString());
        const std::uint64_t size = identity ? identity->size : 0;
        budget.AddFile(identity ? identity->key.c_str() : normalized.GetString(), size);
        // The reader spends what making it takes, and so room for that is kept until it begins.
        if (!Charge(CLoadBudget::kReaderRoom + CLoadBudget::kReadingCost + size * CLoadBudget::kReadByteCost,
                    "reading files")) {
            return false;
        }
        budget.RefundBesideReading(CLoadBudget::kReaderRoom);
        if (mayKeep) read.emplace();
    }

    // Saved together with the line, source, element count and depth, because handlers run by this
    // file may parse further files and overwrite them.
    const CCharString outerFile = std::exchange(m_state.currentFile, normalized);
    const int outerLine = m_position.line;
    const SSourceElement outerSource = m_source;
    const std::size_t outerElementCount = m_openElements.size();
    const int outerDepth = m_depth;
    CCharString displayName = m_state.currentFile;
    Core::MakeRelativePath(displayName, GetRootFolder());
    // Set after the charges above, so that a refusal to read this file names the element that
    // asked for it. It points into displayName and must be restored before that goes out of scope.
    m_source.file = displayName.GetString();

    const bool isWhole = kept ? HandOnAgain(*kept)
                              : ReadSkinFile(path.GetString(), displayName.GetString(), *this, m_position, m_log,
                                             budget, read ? &*read : nullptr);
    // Elements opened before this file stay. If 3 were open on entry and the file broke off with 2
    // more, the stack shrinks back to 3.
    if (!isWhole) {
        m_ok = false;
        AbandonOpenElements(outerElementCount, outerDepth);
    } else if (read && read->isSilent && ChargeKeeping(*read)) {
        // A file that includes itself is read again inside its first reading, which keeps it first.
        knower.m_readFiles.try_emplace(std::string(normalized.View()), std::make_shared<SReadFile>(std::move(*read)));
    }
    m_state.currentFile = outerFile;
    m_position.line = outerLine;
    m_source = outerSource;
    return m_ok && nesting.MayExpand();
}

// Follows the reader's steps: position first, then the element, then the check of the budget. Each
// opening gets a fresh copy of its attributes, because OnElementOpen changes them and the kept
// reading must stay as delivered.
bool CSkinParser::HandOnAgain(const SReadFile& read) {
    for (const SReadElement& element : read.elements) {
        m_position.line = element.line;
        if (element.isOpening) {
            m_position.elementName = element.GetName();
            Containers::CNamedAttributes attributes = element.GetAttributes();
            OnElementOpen(element.GetName(), attributes);
        } else {
            OnElementClose(element.GetName());
        }
        // The reader stops after the element that spends the budget.
        if (m_budget && m_budget->IsSpent()) return false;
    }
    return true;
}

bool CSkinParser::SpendOnFormula(const char* text, std::uint64_t units) {
    return SpendOnLoad(units + std::string_view(text ? text : "").size() * CLoadBudget::kFormulaByteCost,
                       "building formulas");
}

// The first request in a load builds and pays for the function; later ones get a clone that the
// caller owns. A failed build is remembered as null and not tried again, while a refused charge is
// not remembered. Without a load nothing would empty the cache, so each call builds anew.
std::unique_ptr<Math::IFunction> CSkinParser::BuildFunction(const char* text, const char* variable) {
    CSkinParser& knower = GetFilesKnower();
    if (!knower.m_ownBudget) {
        return SpendOnFormula(text, CLoadBudget::kFunctionFormulaCost) ? ::BuildFunction(text, variable) : nullptr;
    }
    // The null character separates variable and text, so variable "a" with text "bc" cannot be
    // taken for "ab" with "c". A null variable shares its entries with "x".
    std::string key = variable ? variable : "x";
    (key += '\0') += text ? text : "";
    auto found = knower.m_builtFunctions.find(key);
    if (found == knower.m_builtFunctions.end()) {
        if (!SpendOnFormula(text, CLoadBudget::kFunctionFormulaCost)) return nullptr;
        found = knower.m_builtFunctions.emplace(std::move(key), ::BuildFunction(text, variable)).first;
    }
    return found->second ? found->second->Clone() : nullptr;
}

// Caches as BuildFunction does, but keeps the plain value. Text that yields no constant is
// remembered as an empty result.
std::optional<float> CSkinParser::EvaluateConstant(const char* text) {
    CSkinParser& knower = GetFilesKnower();
    const auto evaluate = [&]() -> std::optional<float> {
        if (!SpendOnFormula(text)) return std::nullopt;
        const auto constant = ::BuildConstant(text);
        return constant ? std::optional(constant->GetValue()) : std::nullopt;
    };
    if (!knower.m_ownBudget) return evaluate();
    const std::string_view key(text ? text : "");
    auto found = knower.m_builtConstants.find(key);
    if (found == knower.m_builtConstants.end()) found = knower.m_builtConstants.emplace(key, evaluate()).first;
    return found->second;
}

bool CSkinParser::ChargeKeeping(const SReadFile& read) {
    std::uint64_t units = 0;
    // Counts the capacity and not the length, as that is what the string holds in memory.
    for (const SReadElement& element : read.elements) units += CLoadBudget::kKeptElementCost + element.texts.capacity();
    return Charge(units, "keeping included files");
}

// Drops elements without running their close handlers or continuing their templates. keptCount
// must not exceed the current count. The depth is set before PopScopes, which compares against it.
void CSkinParser::AbandonOpenElements(std::size_t keptCount, int depth) {
    m_openElements.resize(keptCount);
    m_depth = depth;
    PopScopes();
    // No file is included while one of these is active, so whichever is belongs to the abandoned elements.
    m_definitionMode = EDefinitionMode::None;
    m_templateParser.EndTemplate();
    m_repeatParser.Clear();
    m_recorder.Clear();
}

// While recording is already on, a further call changes nothing, so the content and the saved
// attributes of the first call stand.
void CSkinParser::StartRecording(const Attributes* saved) {
    if (IsRecording()) return;
    m_recorder.BeginTemplate(CNamedAttributes{{"id", kRecordedContentId}});
    m_savedAttributes.Clear();
    if (saved) m_savedAttributes.SetValues(*saved);
}

std::unique_ptr<IParsedTemplate> CSkinParser::StopRecording(CNamedAttributes* saved) {
    // Copied before EndTemplate, while IsRecording still tells whether the saved attributes belong
    // to a recording.
    if (saved) *saved = IsRecording() ? m_savedAttributes : CNamedAttributes();
    m_recorder.EndTemplate();
    return m_recorder.GetTemplates().Take(kRecordedContentId);
}

// The fixed charge makes replaying even empty content cost something, so endless repeats run out
// of budget. The result tells whether replaying may go on; an element that fails inside shows in
// m_ok instead.
bool CSkinParser::Replay(IParsedTemplate& content, const Attributes& attributes) {
    const CNestingGuard nesting(ENesting::Replay, m_log);
    if (!Charge(CLoadBudget::kReplayCost, "replaying elements")) return m_ok = false;
    const CReplay replay(*this);
    if (nesting.MayExpand()) content.Instantiate(attributes, *this);
    return nesting.MayExpand() && (!m_budget || !m_budget->IsSpent());
}

// A refused element is pushed too, because its closing tag still comes and pops one entry.
bool CSkinParser::OnElementOpen(const char* name, INamedAttributes& attributes) {
    if (m_replays == 0) NoteSource(name, m_position.line);
    SOpenElement element{.name = name, .line = m_position.line};
    const bool ok = ChargeElement(name, attributes) && DispatchOpen(element, attributes);
    // Pushed last: the elements that a template leaves open around its inner content close after the one that uses it.
    m_openElements.push_back(std::move(element));
    m_ok &= ok;
    return ok;
}

// The entry is moved off the stack before anything runs, since a continued template closes further
// elements on the same stack. Closing goes by the stored name, which definitions may have changed:
// an element defined on "Button" closes as "Button".
bool CSkinParser::OnElementClose(const char* name) {
    if (m_openElements.empty()) return false;
    const SOpenElement element = std::move(m_openElements.back());
    m_openElements.pop_back();
    // What its close replays is on the account of the element as its file opened it.
    if (m_replays == 0) NoteSource(name, element.line);
    // Once the load is refused, nothing more is handled or replayed.
    if (m_budget && m_budget->IsSpent()) return m_ok = false;

    bool ok = true;
    switch (element.route) {
        // Such an opening was refused or just changed a definition. It took no level, so none is
        // left here.
        case SOpenElement::ERoute::Ignored: break;
        case SOpenElement::ERoute::Recorded: element.recorder->RecordClose(element.name.GetString()); break;
        case SOpenElement::ERoute::Handled: ok = RunCloseHandler(element.name); break;
        case SOpenElement::ERoute::Instantiated:
            if (element.instance) {
                // The level counts, but the replay goes on even past the limit: it has elements to close.
                const CNestingGuard nesting(ENesting::Replay, m_log);
                const CReplay replay(*this);
                // Closes what the template left open. If the body of "Box" wraps its inner content
                // in "Panel", opening Box pushes Panel and then Box; closing Box pops Box, and
                // this call then closes Panel.
                element.instance->Continue();
            }
            break;
    }
    m_ok &= ok;
    return ok;
}

// The order of the cases decides what gets recorded. Repeat and template bodies are taken raw, so
// their definitions and variables are resolved at each replay. The general recorder comes last and
// stores elements already resolved, with templates unfolded.
bool CSkinParser::DispatchOpen(SOpenElement& element, INamedAttributes& attributes) {
    if (m_repeatParser.IsRecording()) return Record(m_repeatParser, element, attributes);
    if (m_templateParser.IsRecording()) return Record(m_templateParser, element, attributes);
    if (m_definitionMode != EDefinitionMode::None) return ChangeDefinition(element.name.GetString(), attributes);
    if (!ResolveDefinitions(element.name, attributes) || !ExpandVariables(attributes)) return false;
    if (IParsedTemplate* body = m_templateParser.GetTemplates().Find(element.name.GetString())) {
        return Instantiate(*body, element, attributes);
    }
    return IsRecording() ? Record(m_recorder, element, attributes) : RunOpenHandler(element, attributes);
}

bool CSkinParser::Record(CTemplateParser& recorder, SOpenElement& element, const Attributes& attributes) {
    recorder.RecordOpen(element.name.GetString(), attributes);
    element.route = SOpenElement::ERoute::Recorded;
    // The closing goes to the recorder that took the opening, whichever one is recording by then.
    element.recorder = &recorder;
    return true;
}

// The tag itself is the name being defined or removed, and its attributes are the definition's.
// Variables are expanded now, so a definition made while a variable is 10 keeps 10 when the
// variable later changes.
bool CSkinParser::ChangeDefinition(const char* name, INamedAttributes& attributes) {
    if (m_definitionMode == EDefinitionMode::Undefine) {
        m_definitions.Undefine(name);
        return true;
    }
    if (m_openHandlers.contains(name)) {
        return m_log.Error(CCharString(name) +
                           ": you cannot redefine reserved elements. Please choose another name for your definition");
    }
    if (!ExpandVariables(attributes)) return false;
    m_definitions.Define(name, attributes);
    return true;
}

// The first name must be the root and later ones must not be. With root "Skin", a first "Skin"
// passes, while a second "Skin" or a first "Panel" fails. The flag is set even on failure, so a
// wrong first element does not make the next one count as first. An empty root name turns the rule
// off.
bool CSkinParser::CheckRootRule(const CCharString& name) {
    if (m_rootElementName.IsEmpty()) return true;
    const bool isFirst = !std::exchange(m_isRootSeen, true);
    if (isFirst == (name == m_rootElementName)) return true;
    return m_log.Error(isFirst ? "Invalid file: root element must be '" + m_rootElementName + "'"
                               : "Invalid file: '" + m_rootElementName + "' is reserved for root element");
}

bool CSkinParser::ResolveDefinitions(CCharString& name, INamedAttributes& attributes) {
    // With two definitions, A on B and B on C, the names A, B and C take three passes, the last
    // finding no base type. A chain still going after count plus one passes must have repeated a
    // name.
    for (int steps = 0; steps <= m_definitions.GetCount(); ++steps) {
        // Checked at each step, so a definition cannot bring in the root element lower down
        // through its base type.
        if (!CheckRootRule(name)) return false;
        CDefineParser::SResolution work;
        const char* baseType = m_definitions.Resolve(name.GetString(), attributes, &work);
        if (work.lookedAt > 0 &&
            !Charge(CLoadBudget::kDefinitionStepCost + work.lookedAt * CLoadBudget::kDefinitionAttributeCost +
                        work.added * CLoadBudget::kAttributeCost + work.addedBytes * CLoadBudget::kTextByteCost,
                    "resolving definitions")) {
            return false;
        }
        if (!baseType) return true;
        name = baseType;
    }
    return m_log.Error("Recursion detected: the base_type of '" + name + "' leads back to itself.");
}

bool CSkinParser::Instantiate(IParsedTemplate& body, SOpenElement& element, const Attributes& attributes) {
    CNestingGuard nesting(ENesting::Replay, m_log);
    if (!nesting.MayExpand()) return false;
    if (body.GetActiveCount() >= kMaxTemplateRecursion) {
        m_log.Warning("Recursion detected: '" + element.name +
                      " has been recursively instantiated more than 256 times.");
        nesting.StopExpanding();
        return false;
    }
    // Set once nothing can refuse the instance any more; the returns above leave the element
    // without a level to undo.
    element.route = SOpenElement::ERoute::Instantiated;
    ++m_depth;
    {
        const CReplay replay(*this);
        element.instance = body.Instantiate(attributes, *this);
    }
    // Takes back the level added above. From depth 1, a body that closes all it opens ends at 1
    // again. One that leaves a Panel open stands at 3 and drops to 2, and the Panel's close later
    // takes the last level.
    LeaveLevel();
    return true;
}

// Route and level are set before the handler runs, so the close handler and LeaveLevel follow even
// when it fails or the tag is unknown. Children of an unknown tag are still handled.
bool CSkinParser::RunOpenHandler(SOpenElement& element, const Attributes& attributes) {
    element.route = SOpenElement::ERoute::Handled;
    ++m_depth;
    const auto handler = m_openHandlers.find(element.name);
    if (handler != m_openHandlers.end()) return handler->second->Execute(attributes);
    m_log.Information("Skipping '" + element.name + "': unknown tag");
    return true;
}

bool CSkinParser::RunCloseHandler(const CCharString& name) {
    const auto handler = m_closeHandlers.find(name);
    const bool ok = handler == m_closeHandlers.end() || handler->second->Execute();
    // Comes after the handler, which can therefore still use the variables local to its element.
    LeaveLevel();
    return ok;
}

void CSkinParser::LeaveLevel() {
    --m_depth;
    PopScopes();
}

// Relies on m_locals being in order of depth, deepest last, as it stops at the first entry that
// may stay. With locals at depths 1, 2 and 3 and m_depth at 1, it removes those at 3 and 2.
void CSkinParser::PopScopes() {
    for (; !m_locals.empty() && m_depth < m_locals.back().depth; m_locals.pop_back()) {
        m_variables.RemoveValue(m_locals.back().name.GetString());
    }
}

}  // namespace Quarn::SkinEngine
