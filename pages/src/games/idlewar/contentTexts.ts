// Names and descriptions of the game's content, by index, in both languages.
import type { Locale } from "./numberText";

interface Described {
  name: string;
  desc: string;
}

export interface ContentTexts {
  zones: string[];
  monsters: string[][];
  bosses: string[];
  slots: string[];
  rarities: string[];
  bases: string[][];
  upgrades: Described[];
  skills: Described[];
  perks: Described[];
}

const sv: ContentTexts = {
  zones: ["Mossängen", "Glasdynerna", "Frostfjället", "Glödgruvan", "Stjärnträsket"],
  monsters: [
    ["Svampknodd", "Taggsnigel", "Kottbagge"],
    ["Skärvskorpion", "Dynmask", "Sandvätte"],
    ["Snöpuff", "Rimvarg", "Kristallkrabba"],
    ["Glödslem", "Askfladdrare", "Slaggknekt"],
    ["Lyktgroda", "Myrskugga", "Stjärnål"],
  ],
  bosses: ["Mosskungen Grodd", "Glasormen", "Vinterhornet", "Smältmodern", "Nattens öga"],
  slots: ["Vapen", "Rustning", "Smycke"],
  rarities: ["Vanlig", "Sällsynt", "Episk"],
  bases: [
    ["kortsvärd", "stridsyxa", "spjut", "krokklinga"],
    ["läderväst", "ringbrynja", "barkharnesk"],
    ["benamulett", "ugglering", "stjärnsten"],
  ],
  upgrades: [
    { name: "Skada", desc: "+9 % skada per nivå, räknat på det du redan har." },
    { name: "Liv", desc: "+9 % maxliv per nivå, räknat på det du redan har." },
    { name: "Attackfart", desc: "+4 % attackfart per nivå. Högst 25 nivåer." },
    { name: "Kritisk chans", desc: "+1 procentenhet chans till kritisk träff. Högst 25 nivåer." },
    { name: "Kritisk skada", desc: "Kritiska träffar gör +10 procentenheter mer skada." },
    { name: "Guldbonus", desc: "+10 % guld från monster per nivå." },
  ],
  skills: [
    {
      name: "Virvelhugg",
      desc: "Ett snurrande hugg som gör tre vanliga träffar i skada på en gång.",
    },
    {
      name: "Sköld",
      desc: "En sköld som tar upp skada motsvarande 30 % av maxlivet i 6 sekunder.",
    },
    { name: "Raseri", desc: "Hjälten slåss 50 % snabbare i 8 sekunder." },
  ],
  perks: [
    { name: "Arvsegg", desc: "+25 % skada per nivå, för alltid." },
    { name: "Seg hud", desc: "+25 % liv per nivå, för alltid." },
    { name: "Guldnäsa", desc: "+20 % guld per nivå, för alltid." },
    { name: "Snabbstart", desc: "Varje ny resa börjar 5 vågor längre fram per nivå." },
    { name: "Lärdom", desc: "+25 % erfarenhet per nivå, för alltid." },
  ],
};

const en: ContentTexts = {
  zones: ["Moss Meadow", "Glass Dunes", "Frostfell", "Ember Mine", "Starfen"],
  monsters: [
    ["Toadcap", "Thornslug", "Cone Beetle"],
    ["Shard Scorpion", "Dune Worm", "Sand Wisp"],
    ["Snowpuff", "Rime Wolf", "Crystal Crab"],
    ["Ember Ooze", "Ash Flitter", "Slag Knight"],
    ["Lantern Frog", "Bog Shade", "Star Eel"],
  ],
  bosses: [
    "Grodd the Moss King",
    "The Glass Serpent",
    "Winterhorn",
    "The Smelt Mother",
    "The Night Eye",
  ],
  slots: ["Weapon", "Armor", "Trinket"],
  rarities: ["Common", "Rare", "Epic"],
  bases: [
    ["Shortsword", "Battle Axe", "Spear", "Hookblade"],
    ["Leather Vest", "Chainmail", "Bark Harness"],
    ["Bone Amulet", "Owl Ring", "Starstone"],
  ],
  upgrades: [
    { name: "Damage", desc: "+9% damage per level, compounding." },
    { name: "Health", desc: "+9% max health per level, compounding." },
    { name: "Attack Speed", desc: "+4% attack speed per level. Up to 25 levels." },
    { name: "Critical Chance", desc: "+1 percentage point critical chance. Up to 25 levels." },
    { name: "Critical Damage", desc: "Critical hits deal +10 percentage points more damage." },
    { name: "Gold Bonus", desc: "+10% gold from monsters per level." },
  ],
  skills: [
    {
      name: "Whirlwind",
      desc: "A spinning strike that deals three normal hits of damage at once.",
    },
    { name: "Ward", desc: "A ward that absorbs damage equal to 30% of max health for 6 seconds." },
    { name: "Fury", desc: "The hero fights 50% faster for 8 seconds." },
  ],
  perks: [
    { name: "Heirloom Edge", desc: "+25% damage per level, forever." },
    { name: "Thick Hide", desc: "+25% health per level, forever." },
    { name: "Gold Nose", desc: "+20% gold per level, forever." },
    { name: "Head Start", desc: "Each new journey starts 5 waves further ahead per level." },
    { name: "Lore", desc: "+25% experience per level, forever." },
  ],
};

export const CONTENT: Readonly<Record<Locale, ContentTexts>> = { sv, en };
