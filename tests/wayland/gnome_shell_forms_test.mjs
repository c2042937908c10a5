// The GNOME Shell extension's two forms, run against a stand-in shell: the script form of
// GNOME 43 and 44 and the ES module of 45 and later parse as what their shell loads them as,
// export the same D-Bus interface under the names of their metadata, answer the same and
// let go of everything when disabled. The built folders hold each with its shell versions.
//   node --experimental-vm-modules gnome_shell_forms_test.mjs SCRIPT_JS MODULE_JS BUILD_DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';

const [scriptPath, modulePath, buildDir] = process.argv.slice(2);

// What the shell gives an extension, recording what the extension does with it.
function standInShell() {
    const shell = {exported: null, unexported: 0, owned: [], unowned: [], connected: new Map(),
        emitted: [], activated: []};
    const Meta = {WindowType: {NORMAL: 0, DESKTOP: 1, DOCK: 2, DIALOG: 3, MODAL_DIALOG: 4, UTILITY: 7}};
    const window = (id, title, wmClass, pid, type) => ({get_id: () => id, get_title: () => title,
        get_wm_class: () => wmClass, get_pid: () => pid, get_window_type: () => type});
    const windows = [
        window(7, 'notes.txt - gedit', 'gedit', 4242, Meta.WindowType.NORMAL),
        window(8, 'desktop', 'nautilus', 10, Meta.WindowType.DESKTOP),
        window(9, 'Spell Check', 'vorlix', 99, Meta.WindowType.DIALOG),
        window(11, null, null, -1, Meta.WindowType.UTILITY),
    ];
    let nextId = 1;
    const display = {
        focus_window: windows[0],
        list_all_windows: () => windows,
        connect(signal, handler) {
            const id = nextId++;
            shell.connected.set(id, [signal, handler]);
            return id;
        },
        disconnect(id) { shell.connected.delete(id); },
    };
    const Gio = {
        DBus: {session: 'session-bus'},
        BusNameOwnerFlags: {NONE: 0},
        DBusExportedObject: {
            wrapJSObject(xml, object) {
                return {
                    export(bus, objectPath) { shell.exported = {xml, object, bus, objectPath}; },
                    emit_signal(name, args) { shell.emitted.push([name, args]); },
                    unexport() { shell.unexported++; },
                };
            },
        },
        bus_own_name_on_connection(bus, name) { shell.owned.push([bus, name]); return 42; },
        bus_unown_name(id) { shell.unowned.push(id); },
    };
    const Main = {activateWindow(w) { shell.activated.push(w.get_id()); display.focus_window = w; }};
    shell.context = vm.createContext({global: {display}, console});
    return {shell, Gio, Meta, Main, windows, display};
}

const metadata = {'uuid': 'vorlix-windows@vorlix.example.com', 'bus-name': 'com.example.vorlix.vorlix.Windows',
    'object-path': '/com/example/vorlix/vorlix/Windows'};

// GNOME 43, 44: a script evaluated with `imports`; init() gives the extension.
function loadScript(world) {
    const source = fs.readFileSync(scriptPath, 'utf8');
    world.shell.context.imports = {
        gi: {Gio: world.Gio, Meta: world.Meta},
        ui: {main: world.Main},
        misc: {extensionUtils: {getCurrentExtension: () => ({metadata})}},
    };
    const init = vm.runInContext(`${source}\n;init`, world.shell.context, {filename: scriptPath});
    return init();
}

// GNOME 45 and later: an ES module whose default export extends the shell's Extension.
async function loadModule(world) {
    const source = fs.readFileSync(modulePath, 'utf8');
    class Extension {
        constructor(meta) { this.metadata = meta; }
    }
    const offered = {
        'gi://Gio': {default: world.Gio},
        'gi://Meta': {default: world.Meta},
        'resource:///org/gnome/shell/ui/main.js': world.Main,
        'resource:///org/gnome/shell/extensions/extension.js': {Extension},
    };
    const context = world.shell.context;
    const module = new vm.SourceTextModule(source, {identifier: modulePath, context});
    await module.link(specifier => {
        const exports = offered[specifier];
        assert.ok(exports, `the module imports ${specifier}, which the stand-in shell does not offer`);
        const names = Object.keys(exports);
        return new vm.SyntheticModule(names, function () {
            for (const name of names) this.setExport(name, exports[name]);
        }, {identifier: specifier, context});
    });
    await module.evaluate();
    const Default = module.namespace.default;
    assert.equal(typeof Default, 'function', 'the module exports no default class');
    return new Default(metadata);
}

// Enables, calls each method, disables; what the shell saw.
function exercise(extension, world) {
    const {shell} = world;
    extension.enable();
    assert.ok(shell.exported, 'nothing exported');
    assert.equal(shell.exported.objectPath, metadata['object-path']);
    assert.deepEqual(shell.owned, [['session-bus', metadata['bus-name']]]);
    const object = shell.exported.object;
    const answers = {
        windows: object.Windows(),
        focused: object.Focused(),
        unknown: object.Activate(8),
        missing: object.Activate(123),
        known: object.Activate(9),
    };
    answers.focusedAfter = object.Focused();
    answers.activated = [...shell.activated];
    const signals = [...shell.connected.values()].map(([signal]) => signal).sort();
    for (const [, handler] of shell.connected.values()) handler();
    answers.emitted = shell.emitted.map(([name]) => name);
    // Plain values: the extension's arrays are of its own realm.
    const plain = JSON.parse(JSON.stringify(answers));
    extension.disable();
    assert.equal(shell.unexported, 1, 'not unexported at disable');
    assert.equal(shell.connected.size, 0, 'signals left connected at disable');
    assert.deepEqual(shell.unowned, [42], 'the bus name was kept at disable');
    return {xml: shell.exported.xml, answers: plain, signals};
}

const methodsOf = xml => [...xml.matchAll(/<(method|signal) name="([^"]+)"/g)].map(m => `${m[1]} ${m[2]}`);

const scriptWorld = standInShell();
const script = exercise(loadScript(scriptWorld), scriptWorld);
const moduleWorld = standInShell();
const module = exercise(await loadModule(moduleWorld), moduleWorld);

assert.deepEqual(methodsOf(script.xml), ['method Windows', 'method Focused', 'method Activate', 'signal Changed']);
assert.equal(module.xml, script.xml, 'the two forms export different interfaces');
assert.deepEqual(module.signals, script.signals);
assert.deepEqual(script.answers.windows, [[7, 'notes.txt - gedit', 'gedit', 4242], [9, 'Spell Check', 'vorlix', 99],
    [11, '', '', 0]]);
assert.equal(script.answers.focused, 7);
assert.equal(script.answers.unknown, false, 'a window the list does not show was activated');
assert.equal(script.answers.missing, false);
assert.equal(script.answers.known, true);
assert.equal(script.answers.focusedAfter, 9);
assert.deepEqual(script.answers.activated, [9]);
assert.deepEqual(script.answers.emitted, ['Changed', 'Changed']);
assert.deepEqual(module.answers, script.answers, 'the two forms answer differently');

// The 43 form is a script, not a module: GNOME 43 and 44 could not load it otherwise.
assert.throws(() => new vm.Script(fs.readFileSync(modulePath, 'utf8')), SyntaxError);
new vm.Script(fs.readFileSync(scriptPath, 'utf8'));

// The built folders: each form under its uuid, for its shell versions, with the same names.
for (const edition of ['vorlix', 'quendra']) {
    const forms = [[`${edition}-windows@vorlix.example.com`, ['43', '44'], scriptPath],
        [`${edition}-windows45@vorlix.example.com`, ['45', '46', '47'], modulePath]];
    for (const [uuid, versions, source] of forms) {
        const dir = path.join(buildDir, uuid);
        const meta = JSON.parse(fs.readFileSync(path.join(dir, 'metadata.json'), 'utf8'));
        assert.equal(meta.uuid, uuid);
        assert.deepEqual(meta['shell-version'], versions, uuid);
        assert.equal(meta['bus-name'], `com.example.vorlix.${edition}.Windows`);
        assert.equal(meta['object-path'], `/com/example/vorlix/${edition}/Windows`);
        assert.equal(fs.readFileSync(path.join(dir, 'extension.js'), 'utf8'), fs.readFileSync(source, 'utf8'), uuid);
    }
}
console.log('both forms: same interface, same answers');
