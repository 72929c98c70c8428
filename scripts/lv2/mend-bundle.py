#!/usr/bin/env python3
"""Mends the Turtle that JUCE's LV2 helper writes into the bundle, and checks the plug-in URI.

Run after JUCE's helper, on every build of the LV2 target:
    mend-bundle.py BUNDLE_DIR PLUGIN_URI

What JUCE 7.0.5 writes and what this changes:
- scale points of choice parameters at normalised values (0, 0.5, 1) against a range of real
  values (0..2): the points move to the real values the host sends and reads;
- lv2:portProperty on parameters, which the LV2 core allows on ports only: a toggle becomes an
  atom:Bool parameter and a choice an atom:Int one, which is how LV2 describes them;
- the maintainer's address written without "mailto:";
- the plug-in not declared a doap:Project, which its doap properties need;
- the "Program" state key of the presets used without being defined;
- every preset labelled with its program's name, which is the same for all twelve: the label
  gains the program's number, the programs themselves keep their names.

The files are rewritten only when something changed, so running this twice changes nothing.
Exits 1 when the bundle does not describe the plug-in under PLUGIN_URI.
"""

import re
import sys
from pathlib import Path


def fail(message):
    print(f"mend-bundle: {message}", file=sys.stderr)
    sys.exit(1)


def mend_parameter(block):
    minimum = re.search(r"lv2:minimum\s+(\S+?)\s*;", block)
    maximum = re.search(r"lv2:maximum\s+([-+0-9.eE]+)", block)
    properties = re.search(r"\n\tlv2:portProperty ([^;]*);", block)
    if not (minimum and maximum and properties):
        return block

    low, high = float(minimum.group(1)), float(maximum.group(1))
    toggled = "lv2:toggled" in properties.group(1)
    block = block.replace(properties.group(0), "")
    block = block.replace("rdfs:range atom:Float", "rdfs:range atom:Bool" if toggled else "rdfs:range atom:Int")

    # The generator wrote each point's normalised position; the host deals in real values.
    def real_value(match):
        position = float(match.group(2))
        return match.group(1) + str(round(low + position * (high - low)))

    block = re.sub(r"(\n\t\trdf:value )([-+0-9.eE]+)", real_value, block)
    return re.sub(r"lv2:maximum ([-+0-9.eE]+)\s*;", r"lv2:maximum \1 ;", block)


def mend_dsp(text, uri):
    if not re.search(r"^<" + re.escape(uri) + r">\n(\tui:ui [^\n]*\n)?\ta lv2:Plugin", text, re.M):
        fail(f"dsp.ttl does not describe <{uri}>")

    blocks = text.split("\n\n")
    blocks = [mend_parameter(b) if "\ta lv2:Parameter ;" in b else b for b in blocks]
    text = "\n\n".join(blocks)

    text = re.sub(r"foaf:mbox <(?!mailto:)([^>]+)>", r"foaf:mbox <mailto:\1>", text)
    text = re.sub(r"(^<" + re.escape(uri) + r">\n(?:\tui:ui [^\n]*\n)?\ta lv2:Plugin) ;",
                  r"\1 , doap:Project ;", text, flags=re.M)
    return text


def mend_manifest(text, uri):
    if not re.search(r"^<" + re.escape(uri) + r">\n\ta lv2:Plugin ;", text, re.M):
        fail(f"manifest.ttl does not declare <{uri}>")

    program_key = f"{uri}:Program"
    if program_key in text and f"<{program_key}>\n\ta rdf:Property" not in text:
        text = text.replace("@prefix xsd:", "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n@prefix xsd:", 1)
        text += (f"<{program_key}>\n"
                 "\ta rdf:Property ;\n"
                 "\trdfs:label \"program\" ;\n"
                 "\trdfs:comment \"Index of the program that the preset selects, from 0.\" ;\n"
                 "\trdfs:range xsd:int .\n")

    # Hosts list presets by label; the programs' names alone are all "Init".
    preset = re.compile(r"(:preset(\d+)>\n\ta pset:Preset ;\n\tlv2:appliesTo <[^>]*> ;\n\trdfs:label \")"
                        r"(?!Program \d\d - )([^\"]*)\"")
    return preset.sub(lambda m: f'{m.group(1)}Program {int(m.group(2)):02d} - {m.group(3)}"', text)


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
