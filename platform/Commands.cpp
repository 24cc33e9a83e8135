/*
 * Keeps a target's commands in a vector, in the order they were added, and looks them up by id
 * with a linear scan. Adding, running and routing all go through that lookup, so an id that is
 * already present is replaced rather than doubled. The references and pointers handed out point
 * into the vector, so they must not be kept across adding a new id or removing one.
 */
#include "platform/Commands.h"

#include <algorithm>

namespace tarnex {

CString CCommand::Label() const
{
    // For "&Save\tCtrl+S" the tab is at 5, which gives "&Save" with the mnemonic mark still in it.
    const int tab = Text.Find(u'\t');
    return tab < 0 ? Text : Text.Left(tab);
}

CString CCommand::Shortcut() const
{
    const int tab = Text.Find(u'\t');
    return tab < 0 ? CString() : CString(Text.Mid(tab + 1)).Trim();
}

CCommand& CCommandTable::Add(CCommand command)
{
    if (CCommand* known = Find(command.Id)) {
        *known = std::move(command);
        return *known;
    }
    commands_.push_back(std::move(command));
    return commands_.back();
}

CCommand& CCommandTable::Add(int id, const CString& text, std::string iconName, std::function<void()> run,
                             std::function<bool()> enabled, std::function<bool()> checked)
{
    CCommand command;
    command.Id = id;
    command.Text = text;
    command.IconName = std::move(iconName);
    command.Run = std::move(run);
    command.Enabled = std::move(enabled);
    command.Checked = std::move(checked);
    return Add(std::move(command));
}

bool CCommandTable::Remove(int id)
{
    const auto it = std::find_if(commands_.begin(), commands_.end(), [id](const CCommand& c) { return c.Id == id; });
    if (it == commands_.end())
        return false;
    commands_.erase(it);
    return true;
}

const CCommand* CCommandTable::Find(int id) const
{
    for (const CCommand& command : commands_)
        if (command.Id == id)
            return &command;
    return nullptr;
}

CCommand* CCommandTable::Find(int id)
{
    for (CCommand& command : commands_)
        if (command.Id == id)
            return &command;
    return nullptr;
}

bool CCommandTable::Run(int id) const
{
    const CCommand* command = Find(id);
    // The enable rule is asked afresh at each run; a command without an action returns false too.
    if (!command || !command->IsEnabled() || !command->Run)
        return false;
    // A copy: the command may change or remove its own table while it runs.
    const std::function<void()> run = command->Run;
    run();
    return true;
}

CRoutedCommand RouteCommand(const std::vector<ICommandTarget*>& chain, int id)
{
    // The first target with the id wins even when its command is disabled; later targets are not
    // asked.
    for (ICommandTarget* target : chain)
        if (target)
            if (const CCommand* command = target->Commands().Find(id))
                return {target, command};
    return {};
}

} // namespace tarnex
