#!/usr/bin/env python3
"""The built LV2 bundle as LV2 tools and hosts read it.

    lv2_bundle_tests.py CHECK BUNDLE [ARGS...]

Checks: listing, parameters, validation, mending HELPER MENDER, values RUN_IN_X.
Each copies the bundle into a temporary folder, points HOME and LV2_PATH there, and exits 0
when the check passes, 77 when a tool it needs is missing, 1 otherwise.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

URI = "https://movara.example/plugins/PondrelTX5148"
BUNDLE_NAME = "PondrelTX5148.lv2"

# id: (label, range, minimum, maximum, default, scale points as {value: label})
PARAMETERS = {
    "Ptx8_000000": ("onBypass", "Bool", 0, 1, 1, {0: "Off", 1: "On"}),
    "Ptx8_000010": ("equalizerType", "Int", 0, 2, 0, {0: "Guitar", 1: "Bass", 2: "Wide"}),
    **{f"Ptx8_000{band}00": (f"freqLevel{band}", "Float", 0, 1, 0.5, {}) for band in range(1, 8)},
    "Ptx8_001000": ("level", "Float", 0, 1, 0.5, {}),
}

VOICING = "Ptx8_000010"

failures = []


def stop_group(process, seconds):
    """Ends a process started in a session of its own, with everything it started: politely first."""
    os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def finish():
    for message in failures:
        print(f"FAIL: {message}")
    print("PASS" if not failures else f"{len(failures)} failure(s)")
    sys.exit(1 if failures else 0)


def need_tools(*tools):
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print(f"missing {' '.join(missing)} (scripts/deps installs them); skipping")
        sys.exit(77)


class Sandbox:
    """A temporary HOME with the bundle in its ~/.lv2, the only folder on LV2_PATH."""

    def __init__(self, bundle):
        self.root = Path(tempfile.mkdtemp(prefix="pondrel-lv2-"))
        self.home = self.root / "home"
        self.lv2 = self.home / ".lv2"
        self.lv2.mkdir(parents=True)
        self.bundle = self.lv2 / BUNDLE_NAME
        shutil.copytree(bundle, self.bundle)
        self.env = dict(os.environ, HOME=str(self.home), LV2_PATH=str(self.lv2),
                        XDG_CONFIG_HOME=str(self.home / ".config"), XDG_CACHE_HOME=str(self.home / ".cache"))

    def run(self, *command, **kwargs):
        return subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=120, **kwargs)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


# -- N-Triples, as sordi writes them -------------------------------------------------------------
TRIPLE = re.compile(r'^(\S+) (\S+) (.+) \.$')


def read_triples(sandbox):
    triples = []
    for ttl in sorted(sandbox.bundle.glob("*.ttl")):
        result = sandbox.run("sordi", "-i", "turtle", "-o", "ntriples", str(ttl), ttl.as_uri())
        check(result.returncode == 0, f"sordi could not read {ttl.name}: {result.stderr.strip()}")
        # Blank node names are only unique within one file.
        for line in result.stdout.splitlines():
            if match := TRIPLE.match(line):
                triples.append(tuple(re.sub(r"^_:", f"_:{ttl.stem}-", node) for node in match.groups()))
    return triples


def literal_number(node):
    match = re.match(r'^"([^"]*)"', node)
    return float(match.group(1)) if match else None


def literal_text(node):
    match = re.match(r'^"([^"]*)"', node)
    return match.group(1) if match else None


LV2 = "http://lv2plug.in/ns/lv2core#"
RDFS = "http://www.w3.org/2000/01/rdf-schema#"
RDF = "http://www.w3.org/1999/02/22-rdf-syntax-ns#"
ATOM = "http://lv2plug.in/ns/ext/atom#"


def objects(triples, subject, predicate):
    return [o for s, p, o in triples if s == subject and p == f"<{predicate}>"]


# -- checks --------------------------------------------------------------------------------------
def check_listing(sandbox):
    need_tools("lv2ls", "lv2info")
    listed = sandbox.run("lv2ls").stdout.split()
    check(listed == [URI], f"lv2ls lists {listed}, expected exactly [{URI}]")

    info = sandbox.run("lv2info", URI).stdout
    check(re.search(r"^\s*Name:\s+Pondrel TX5148$", info, re.M), "lv2info shows no name 'Pondrel TX5148'")
    check(re.search(r"^\s*Author Email:\s+mailto:support@movara\.example$", info, re.M),
          "lv2info shows no maintainer address mailto:support@movara.example")

    presets = re.search(r"Presets:\s*\n((?:\s+\S.*\n)+?)\n", info)
    labels = sorted(line.strip() for line in presets.group(1).splitlines()) if presets else []
    expected = [f"Program {n:02d} - Init" for n in range(1, 13)]
    check(labels == expected, f"lv2info presets {labels}, expected {expected}")


def check_parameters(sandbox):
    need_tools("sordi")
    triples = read_triples(sandbox)
    plugin = f"<{URI}>"
    writable = {o.strip("<>") for o in objects(triples, plugin, "http://lv2plug.in/ns/ext/patch#writable")}
    readable = {o.strip("<>") for o in objects(triples, plugin, "http://lv2plug.in/ns/ext/patch#readable")}
    expected_uris = {f"{URI}:{pid}" for pid in PARAMETERS}
    check(writable == expected_uris, f"writable parameters {sorted(writable)}")
    check(readable == expected_uris, f"readable parameters {sorted(readable)}")

    for pid, (label, value_type, low, high, default, points) in PARAMETERS.items():
        node = f"<{URI}:{pid}>"
        got_label = [literal_text(o) for o in objects(triples, node, RDFS + "label")]
        check(got_label == [label], f"{pid}: label {got_label}, expected {label}")
        got_range = objects(triples, node, RDFS + "range")
        check(got_range == [f"<{ATOM}{value_type}>"], f"{pid}: range {got_range}, expected atom:{value_type}")
        for name, want in (("minimum", low), ("maximum", high), ("default", default)):
            got = [literal_number(o) for o in objects(triples, node, LV2 + name)]
            check(got == [want], f"{pid}: {name} {got}, expected {want}")
        got_points = {}
        for point in objects(triples, node, LV2 + "scalePoint"):
            value = [literal_number(o) for o in objects(triples, point, RDF + "value")]
            text = [literal_text(o) for o in objects(triples, point, RDFS + "label")]
            if check(len(value) == 1 and len(text) == 1, f"{pid}: scale point without one value and one label"):
                got_points[value[0]] = text[0]
        check(got_points == points, f"{pid}: scale points {got_points}, expected {points}")
        # Port properties belong to ports; on a parameter the range type says toggle or integer.
        # The voicing is an enumeration all the same: JUCE's LV2 host labels its values only so.
        got_properties = objects(triples, node, LV2 + "portProperty")
        want_properties = [f"<{LV2}enumeration>"] if pid == VOICING else []
        check(got_properties == want_properties, f"{pid}: port properties {got_properties}, expected {want_properties}")


# sord_validate's errors that the bundle keeps, each as (message, (subject, predicate, object)).
# JUCE's generator describes its UI with ui:noUserResize as extension data (it is a feature) and
# opts:interface as an optional feature (it is extension data); hosts load the UI as it is. The
# voicing carries lv2:enumeration, a port property, because JUCE's LV2 host labels a parameter's
# scale points only then. The README names all three.
EXPECTED_ERRORS = sorted([
    ("Object not in range <http://lv2plug.in/ns/lv2core#ExtensionData>",
     (f"{URI}:UI", LV2 + "extensionData", "http://lv2plug.in/ns/extensions/ui#noUserResize")),
    ("Object not in range <http://lv2plug.in/ns/lv2core#Feature>",
     (f"{URI}:UI", LV2 + "optionalFeature", "http://lv2plug.in/ns/ext/options#interface")),
    ("Subject not in domain <http://lv2plug.in/ns/lv2core#Port>",
     (f"{URI}:{VOICING}", LV2 + "portProperty", LV2 + "enumeration")),
])


def check_validation(sandbox):
    need_tools("sord_validate")
    specs = sorted(str(p) for p in Path("/usr/lib/lv2").glob("*.lv2/*.ttl")
                   if p.parent.name in LV2_SPEC_BUNDLES)
    if not specs:
        print("the LV2 specification's TTL is not in /usr/lib/lv2 (scripts/deps installs lv2-dev); skipping")
        sys.exit(77)
    result = sandbox.run("sord_validate", *specs, *sorted(str(p) for p in sandbox.bundle.glob("*.ttl")))
    report = result.stdout + result.stderr
    check(re.search(r"Found \d+ errors", report), f"sord_validate gave no summary:\n{report[-2000:]}")

    errors = re.findall(r"^error: (.*)\n((?:[ \t]*\n|[ \t]+\S.*\n)*)", report, re.M)
    found = sorted((message, tuple(line.strip() for line in detail.splitlines() if line.strip()))
                   for message, detail in errors)
    check(found == EXPECTED_ERRORS, "sord_validate: errors\n  " + "\n  ".join(map(str, found))
          + "\nexpected\n  " + "\n  ".join(map(str, EXPECTED_ERRORS)))


# The specification bundles that lv2-dev installs (other packages add plug-ins beside them).
LV2_SPEC_BUNDLES = {
    "atom.lv2", "buf-size.lv2", "core.lv2", "data-access.lv2", "dynmanifest.lv2", "event.lv2",
    "instance-access.lv2", "log.lv2", "midi.lv2", "morph.lv2", "options.lv2", "parameters.lv2",
    "patch.lv2", "port-groups.lv2", "port-props.lv2", "presets.lv2", "resize-port.lv2",
    "schemas.lv2", "state.lv2", "time.lv2", "ui.lv2", "units.lv2", "uri-map.lv2", "urid.lv2",
    "worker.lv2",
}


# JUCE's output with what one mend looks for changed, as a newer JUCE might write it:
# (what changed, file, pattern, replacement). The mending must stop the build on each.
CHANGED_OUTPUTS = [
    ("no port properties on parameters", "dsp.ttl", r"\n\tlv2:portProperty lv2:enumeration[^;\n]*;", ""),
    ("no scale points", "dsp.ttl", r"\n\tlv2:scalePoint \[.*?\n\t\] \.", " ."),
    ("no maintainer address", "dsp.ttl", r"\n\t\tfoaf:mbox <[^>]*> ;", ""),
    ("the plug-in with a second type", "dsp.ttl", r"(\n\ta lv2:Plugin) ;", r"\1 , lv2:EQPlugin ;"),
    ("another state key", "manifest.ttl", r":Program>", ":ProgramIndex>"),
    ("no xsd prefix", "manifest.ttl", r"^@prefix xsd:[^\n]*\n", ""),
    ("a preset without lv2:appliesTo", "manifest.ttl", r"(:preset3>\n\ta pset:Preset ;\n)\tlv2:appliesTo <[^>]*> ;\n", r"\1"),
]


def check_mending(sandbox, helper, mender):
    # The bundle again as JUCE's helper writes it, before any mending.
    library = next(sandbox.bundle.glob("*.so"))
    result = sandbox.run(helper, str(library))
    if not check(result.returncode == 0, f"JUCE's helper failed: {result.stderr}"):
        return
    raw = {p.name: p.read_text() for p in sandbox.bundle.glob("*.ttl")}
    check('rdf:value 0.5 ;' in raw["dsp.ttl"] and "lv2:portProperty" in raw["dsp.ttl"],
          "JUCE's helper no longer writes what the mending expects: look at scripts/lv2/mend-bundle.py")

    for change, name, pattern, replacement in CHANGED_OUTPUTS:
        changed, count = re.subn(pattern, replacement, raw[name], flags=re.M | re.S)
        if not check(count > 0, f"{change}: the pattern no longer matches JUCE's {name}"):
            continue
        (sandbox.bundle / name).write_text(changed)
        result = sandbox.run(sys.executable, mender, str(sandbox.bundle), URI)
        check(result.returncode != 0 and "mend-bundle:" in result.stderr,
              f"{change}: the mending found nothing to mend and went on (exit {result.returncode})")
        for file_name, text in raw.items():
            (sandbox.bundle / file_name).write_text(text)

    for attempt in ("first", "second"):
        result = sandbox.run(sys.executable, mender, str(sandbox.bundle), URI)
        check(result.returncode == 0, f"{attempt} mending failed: {result.stderr}")
        if attempt == "first":
            once = {p.name: p.read_text() for p in sandbox.bundle.glob("*.ttl")}
    twice = {p.name: p.read_text() for p in sandbox.bundle.glob("*.ttl")}
    check(once == twice, "mending a mended bundle changed it")
    check(once["ui.ttl"] == raw["ui.ttl"], "mending changed the UI description")

    # A bundle that describes another URI (Debian's JUCE falls back to the display name)
    # must stop the build.
    for other in ("https://movara.example/plugins/Other", "Pondrel TX5148"):
        result = sandbox.run(sys.executable, mender, str(sandbox.bundle), other)
        check(result.returncode != 0, f"mending accepted a bundle that does not carry <{other}>")


# -- values a host reads from a running instance ---------------------------------------------------
REPORTED = re.compile(r'patch:property <' + re.escape(URI) + r':(\w+)> ;\s*patch:value "([^"]+)"')


def juce_base64(data):
    # JUCE's MemoryBlock::toBase64Encoding: the size, a dot, then the bytes as one
    # little-endian bit stream in six-bit groups from the lowest bit.
    table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
    number = int.from_bytes(data, "little")
    return f"{len(data)}." + "".join(table[(number >> (6 * i)) & 63] for i in range((len(data) * 8) // 6 + 3))


def write_saved_state(folder, values):
    """A session as jalv saves one, holding the plug-in's own state with these values."""
    state_file = Path(os.environ.get("PONDREL_TEST_DATA_DIR", "")) / "patch" / "default-host-state.xml"
    xml = state_file.read_text(encoding="utf-8")
    first_channel = re.search(r'<Channel channel="0" presetPath="Init.mtxp">(.*?)</Channel>', xml)
    channel = first_channel.group(1)
    for name, text in values.items():
        channel = re.sub(rf'(<Value property="{name}" type="\w+">)[^<]*', rf"\g<1>{text}", channel)
    xml = xml[:first_channel.start(1)] + channel + xml[first_channel.end(1):]
    body = xml.encode("utf-8") + b"\0"
    block = (0x21324356).to_bytes(4, "little") + len(body).to_bytes(4, "little") + body
    folder.mkdir(parents=True)
    (folder / "manifest.ttl").write_text(
        "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
        "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
        "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
        f"<state.ttl> a pset:Preset ; lv2:appliesTo <{URI}> ; rdfs:seeAlso <state.ttl> .\n")
    (folder / "state.ttl").write_text(
        "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
        "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
        "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
        f"<> a pset:Preset ; lv2:appliesTo <{URI}> ;\n"
        f"  state:state [ <{URI}:StateString> \"{juce_base64(block)}\" ] .\n")


def values_reported_by_jalv(sandbox, run_in_x, extra_arguments):
    """What the plug-in tells jalv, as jalv's dump of the messages it passes to its UI shows.

    jalv 1.6.6's console prints port 0's value for every parameter, whatever the plug-in
    reports, and hands plug-in messages only to a UI: its generic GTK UI on a virtual X server
    shows what a host reads.
    """
    # A fixed name: JACK keeps a machine-wide table of eight servers, and frees the entry of one
    # that was killed only when a server of the same name starts again.
    server = "pondrel-lv2-values"
    env = dict(sandbox.env, JACK_DEFAULT_SERVER=server, JACK_NO_AUDIO_RESERVATION="1")
    # A virtual X server of its own, so that this window never covers or takes the focus from
    # an editor test's window on a shared one.
    for name in ("PONDREL_IN_X", "DISPLAY", "XAUTHORITY"):
        env.pop(name, None)
    jackd = subprocess.Popen(["jackd", "--no-realtime", "-n", server, "-d", "dummy", "-r", "48000", "-p", "512"],
                             env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        subprocess.run(["jack_wait", "-w", "-t", "20"], env=env, capture_output=True, timeout=30)
        log = sandbox.root / "jalv.log"
        # Every value arrives with the first blocks: jalv runs until all ten are in and a moment
        # after, for any later message, and never longer than a minute.
        command = [run_in_x, "timeout", "60", "stdbuf", "-oL", "jalv.gtk3", "-g", "-d", *extra_arguments, URI]
        with open(log, "w") as out:
            jalv = subprocess.Popen(command, env=env, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
            deadline = time.monotonic() + 90
            while jalv.poll() is None and time.monotonic() < deadline:
                if len({pid for pid, _ in REPORTED.findall(log.read_text(errors="replace"))}) >= len(PARAMETERS):
                    time.sleep(2)
                    break
                time.sleep(0.25)
            if jalv.poll() is None:
                stop_group(jalv, 20)
        output = log.read_text(errors="replace")
    finally:
        stop_group(jackd, 10)
        # JACK leaves the semaphores of clients that ended without saying goodbye; these
        # belong to this test's own server.
        for leftover in Path("/dev/shm").glob(f"jack_sem.*_{server}_*"):
            leftover.unlink(missing_ok=True)

    check(not re.search(r"JUCE Assertion failure|Leaked objects detected", output),
          f"the plug-in complained while jalv ran it:\n{output[-3000:]}")
    reported = {}
    for pid, value in REPORTED.findall(output):
        reported[pid] = float(value)
    return reported, output


def check_values(sandbox, run_in_x):
    need_tools("jalv.gtk3", "jackd", "jack_wait", "xvfb-run", "openbox")
    defaults = {pid: spec[4] for pid, spec in PARAMETERS.items()}

    reported, output = values_reported_by_jalv(sandbox, run_in_x, [])
    check(reported == defaults, f"a new instance reported {reported}, expected {defaults}\n{output[-3000:]}")

    # Off, Wide, a lowered band and a raised level: every kind of value away from its default.
    restored = {"onBypass": "false", "equalizerType": "2", "freqLevel3": "0.25000", "level": "0.75000"}
    write_saved_state(sandbox.root / "session", restored)
    expected = dict(defaults, Ptx8_000000=0, Ptx8_000010=2, Ptx8_000300=0.25, Ptx8_001000=0.75)
    reported, output = values_reported_by_jalv(sandbox, run_in_x, ["-l", str(sandbox.root / "session")])
    check(reported == expected, f"a restored session reported {reported}, expected {expected}\n{output[-3000:]}")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        sys.exit(2)
    name, bundle, extra = sys.argv[1], Path(sys.argv[2]), sys.argv[3:]
    checks = {"listing": check_listing, "parameters": check_parameters, "validation": check_validation,
              "mending": check_mending, "values": check_values}
    if name not in checks or not (bundle / "manifest.ttl").is_file():
        print(__doc__)
        sys.exit(2)
    sandbox = Sandbox(bundle)
    try:
        checks[name](sandbox, *extra)
    finally:
        sandbox.remove()
    finish()


if __name__ == "__main__":
    main()
