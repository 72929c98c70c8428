#!/usr/bin/env python3
"""Mends the Turtle that JUCE's LV2 helper writes into the bundle, and checks the plug-in URI.

Run after JUCE's helper, on every build of the LV2 target:
    mend-bundle.py BUNDLE_DIR PLUGIN_URI

What JUCE 7.0.5 writes and what this changes:
- scale points of choice parameters at normalised values (0, 0.5, 1) against a range of real
  values (0..2): the points move to the real values the host sends and reads;
- lv2:portProperty on parameters, which the LV2 core allows on ports only: a toggle becomes an
  atom:Bool parameter and a choice an atom:Int one, which is how LV2 describes them. A choice
  keeps "lv2:portProperty lv2:enumeration" all the same: JUCE's own LV2 host labels a parameter's
  values with its scale points only when it carries that;
- the maintainer's address written without "mailto:";
- the plug-in not declared a doap:Project, which its doap properties need;
- the "Program" state key of the presets used without being defined;
- every preset labelled with its program's name, which is the same for all twelve: the label
  gains the program's number, the programs themselves keep their names.

Each mend expects to find either what JUCE writes or what it mends that into, so running this
twice changes nothing, and the files are rewritten only when something changed. Exits 1 when
the bundle does not describe the plug-in under PLUGIN_URI, or when a mend finds neither: JUCE's
output has changed and the mend needs a look.
"""

import re
import sys
from pathlib import Path


def fail(message):
    print(f"mend-bundle: {message}", file=sys.stderr)
    sys.exit(1)


def mend_once(text, pattern, replacement, mended_pattern, what, count_expected=None):
    """Applies one mend. Fails unless the text held what it mends or what it mends that into
    (as many times as expected, when that is known)."""
    result, count = re.subn(pattern, replacement, text, flags=re.M)
    found = count + len(re.findall(mended_pattern, text, flags=re.M))
    if found == 0 or (count_expected is not None and found != count_expected):
        fail(f"{what}: found {found} place(s) to mend, expected {count_expected or 'some'}; has JUCE's output changed?")
    return result


POINT_VALUE = re.compile(r"(\n\t\trdf:value )([-+0-9.eE]+)")


def mend_parameter(block, name):
    """A discrete parameter, as JUCE writes it: atom:Float, port properties, normalised points."""
    minimum = re.search(r"\n\tlv2:minimum\s+([-+0-9.eE]+)\s*;", block)
    maximum = re.search(r"\n\tlv2:maximum\s+([-+0-9.eE]+)", block)
    properties = re.search(r"\n\tlv2:portProperty ([^;\n]*);", block)
    if not (minimum and maximum and properties and POINT_VALUE.search(block)):
        fail(f"parameter {name}: its range, port properties or scale points are not where JUCE writes them")

    low, high = float(minimum.group(1)), float(maximum.group(1))
    toggled = "lv2:toggled" in properties.group(1)
    block = block.replace(properties.group(0), "" if toggled else "\n\tlv2:portProperty lv2:enumeration ;")
    block = block.replace("rdfs:range atom:Float", "rdfs:range atom:Bool" if toggled else "rdfs:range atom:Int")

    # The generator wrote each point's normalised position; the host deals in real values.
    def real_value(match):
        position = float(match.group(2))
        return match.group(1) + str(round(low + position * (high - low)))

    block = POINT_VALUE.sub(real_value, block)
    return re.sub(r"lv2:maximum ([-+0-9.eE]+)\s*;", r"lv2:maximum \1 ;", block)


def mend_parameters(blocks):
    """Mends every discrete parameter (one with scale points or port properties) that JUCE wrote;
    fails when there is none, mended or not."""
    discrete = 0
    for i, block in enumerate(blocks):
        if "\ta lv2:Parameter ;" not in block or not ("lv2:scalePoint" in block or "lv2:portProperty" in block):
            continue
        discrete += 1
        name = block.split("\n", 1)[0]
        if "rdfs:range atom:Float" in block:
            blocks[i] = mend_parameter(block, name)
        elif not re.search(r"rdfs:range atom:(Bool|Int)", block):
            fail(f"parameter {name}: scale points on a range that is neither JUCE's nor a mended one")
    if discrete == 0:
        fail("no parameter with scale points or port properties to mend; has JUCE's output changed?")
    return blocks


def mend_dsp(text, uri):
    plugin_head = r"^(<" + re.escape(uri) + r">\n(?:\tui:ui [^\n]*\n)?\ta lv2:Plugin)"
    if not re.search(plugin_head, text, re.M):
        fail(f"dsp.ttl does not describe <{uri}>")

    text = "\n\n".join(mend_parameters(text.split("\n\n")))
    text = mend_once(text, r"foaf:mbox <(?!mailto:)([^>]+)>", r"foaf:mbox <mailto:\1>", r"foaf:mbox <mailto:",
                     "the maintainer's address", 1)
    return mend_once(text, plugin_head + " ;", r"\1 , doap:Project ;", plugin_head + " , doap:Project ;",
                     "the plug-in's types", 1)


def mend_manifest(text, uri):
    if not re.search(r"^<" + re.escape(uri) + r">\n\ta lv2:Plugin ;", text, re.M):
        fail(f"manifest.ttl does not declare <{uri}>")

    program_key = f"<{uri}:Program>"
    if program_key not in text:
        fail(f"the presets' state key {program_key} is not in manifest.ttl; has JUCE's output changed?")
    if f"{program_key}\n\ta rdf:Property" not in text:
        text = mend_once(text, r"^@prefix xsd:", "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n@prefix xsd:",
                         r"^@prefix rdf: ", "the prefixes of manifest.ttl", 1)
        text += (f"{program_key}\n"
                 "\ta rdf:Property ;\n"
                 "\trdfs:label \"program\" ;\n"
                 "\trdfs:comment \"Index of the program that the preset selects, from 0.\" ;\n"
                 "\trdfs:range xsd:int .\n")

    # Hosts list presets by label; the programs' names alone are all "Init".
    presets = len(re.findall(r":preset\d+>\n\ta pset:Preset ;", text))
    head = r"(:preset(\d+)>\n\ta pset:Preset ;\n\tlv2:appliesTo <[^>]*> ;\n\trdfs:label \")"
    return mend_once(text, head + r"(?!Program \d\d - )([^\"]*)\"",
                     lambda m: f'{m.group(1)}Program {int(m.group(2)):02d} - {m.group(3)}"',
                     head + r"Program \d\d - ", "the preset labels", presets or None)


def rewrite(path, mend, uri):
    if not path.is_file():
        fail(f"{path} is missing")
    original = path.read_text(encoding="utf-8")
    mended = mend(original, uri)
    if mended != original:
        path.write_text(mended, encoding="utf-8")


def main():
    if len(sys.argv) != 3:
        fail("usage: mend-bundle.py BUNDLE_DIR PLUGIN_URI")
    bundle, uri = Path(sys.argv[1]), sys.argv[2]
    if not re.fullmatch(r"https://[A-Za-z0-9.-]+/[A-Za-z0-9._~/-]*", uri):
        fail(f"the plug-in URI '{uri}' is not a plain https address")
    rewrite(bundle / "manifest.ttl", mend_manifest, uri)
    rewrite(bundle / "dsp.ttl", mend_dsp, uri)


if __name__ == "__main__":
    main()
