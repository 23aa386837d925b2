// The index of an exported results site. Items.js, written by the export,
// calls AddItem once for every discipline, kind and class that has results:
//   AddItem(name, title, page, branch, open, parent)
// page is the file of its results ('' when it has no page of its own), and
// parent the name of the item it belongs to ('' for a discipline).
var items = [];

function AddItem(name, title, page, branch, open, parent) {
    items.push({ name: name, title: title, page: page, branch: branch, open: open, parent: parent });
}

function ItemList(parent) {
    var list = document.createElement("ul");
    for (var i = 0; i < items.length; i++) {
        var item = items[i];
        if (item.parent !== parent)
            continue;
        var entry = document.createElement("li");
        if (item.page) {
            var link = document.createElement("a");
            link.href = item.page;
            link.textContent = item.title;
            entry.appendChild(link);
        } else {
            entry.appendChild(document.createTextNode(item.title));
        }
        if (item.branch)
            entry.appendChild(ItemList(item.name));
        list.appendChild(entry);
    }
    return list;
}

function ShowItems(where) {
    where.appendChild(ItemList(""));
}
